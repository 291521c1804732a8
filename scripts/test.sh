#!/usr/bin/env bash
# Sets up, builds and runs every test through the workflows of
# CMakePresets.json: the core and window tests of a warnings-as-errors build
# ("ci"), the core tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer ("asan"), the web edition against the native
# command line (in node and in headless Chromium), and a short run of each
# fuzz target.
# FUZZ_SECONDS (default 30) sets the fuzzing time per target; 0 skips it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test web

echo "== formatting"
git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run --Werror

# A compiler cache keyed on paths relative to this checkout, so that a fresh
# clone anywhere reuses what an earlier run compiled.
if command -v ccache >/dev/null; then
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi

jobs=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs

echo "== build and test"
cmake --workflow --preset ci

echo "== the web edition"
# (Emscripten compiles without the cache: em++ is a wrapper ccache does not know.)
env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER \
    AMPSUPPLY_NATIVE_CLI=$PWD/build/ci/bin/ampsupply-cli bash scripts/test-web.sh

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --workflow --preset asan

if [ "${FUZZ_SECONDS:-30}" != 0 ]; then
    echo "== fuzzing"
    bash scripts/run-fuzz.sh build/fuzz "${FUZZ_SECONDS:-30}"
fi
echo "All tests passed."
