#!/usr/bin/env bash
# Sets up, builds and runs every test: the core and window tests of a
# warnings-as-errors build, the core tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of each fuzz target.
# FUZZ_SECONDS (default 30) sets the fuzzing time per target; 0 skips it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

echo "== formatting"
git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run --Werror

echo "== build and test"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPSUPPLY_WERROR=ON >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test -L core --output-on-failure --no-tests=error -j"$jobs"
ctest --test-dir build-test -L ui --output-on-failure --no-tests=error --parallel 1

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DAMPSUPPLY_SANITIZE=ON -DAMPSUPPLY_WERROR=ON \
    -DAMPSUPPLY_BUILD_GUI=OFF -DAMPSUPPLY_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan -L core --output-on-failure --no-tests=error -j"$jobs"

if [ "${FUZZ_SECONDS:-30}" != 0 ] && [ -f scripts/run-fuzz.sh ]; then
    echo "== fuzzing"
    bash scripts/run-fuzz.sh build-fuzz "${FUZZ_SECONDS:-30}"
fi
echo "All tests passed."
