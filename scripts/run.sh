#!/usr/bin/env bash
# Sets up, builds and starts the desktop program (the "release" preset).
# Arguments are handed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec build/release/bin/ampsupply "$@"
