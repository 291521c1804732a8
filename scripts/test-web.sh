#!/usr/bin/env bash
# Builds the web edition and runs its tests: the module in node against the
# native command line, then the page in headless Chromium.
# AMPSUPPLY_NATIVE_CLI names a built native ampsupply-cli to compare with
# (scripts/test.sh passes its own); without it one is built in build-web-native.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh

if [ -z "${AMPSUPPLY_NATIVE_CLI:-}" ]; then
    bash scripts/install-deps.sh
    cmake -S . -B build-web-native -DCMAKE_BUILD_TYPE=Release -DAMPSUPPLY_BUILD_GUI=OFF \
        -DAMPSUPPLY_BUILD_TESTS=OFF -DAMPSUPPLY_BUILD_BENCH=OFF >/dev/null
    cmake --build build-web-native --target ampsupply-cli -j2
    AMPSUPPLY_NATIVE_CLI=$PWD/build-web-native/bin/ampsupply-cli
fi
export AMPSUPPLY_NATIVE_CLI

echo "== the web module in node against the native command line"
node tests/web/module_test.mjs
echo "== the web page in headless Chromium"
/usr/bin/python3 tests/web/page_test.py
echo "The web tests passed."
