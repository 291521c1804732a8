#!/usr/bin/env bash
# Sets up, builds and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DAMPSUPPLY_BUILD_GUI=ON \
    -DAMPSUPPLY_BUILD_TESTS=OFF -DAMPSUPPLY_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target ampsupply ampsupply-cli
exec build/bin/ampsupply
