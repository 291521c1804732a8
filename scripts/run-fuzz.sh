#!/usr/bin/env bash
# Builds the libFuzzer targets of the calculation core with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for a while
# on a copy of its seed corpus. Fails when a target finds a crash, a
# sanitizer report, a timeout or a failed property.
#
# Usage: scripts/run-fuzz.sh [BUILD_DIR] [SECONDS]
#   BUILD_DIR  build folder, relative to the repository root or absolute
#              (default: build/fuzz)
#   SECONDS    run time of each target (default: 30)
# Environment:
#   FUZZ_CXX    the clang C++ compiler (default: clang++)
#   FUZZ_JOBS   parallel build jobs (default: 2)
#   FUZZ_TIMEOUT  seconds one input may take before it counts as a hang (default: 10)
#
# The seed corpora in fuzz/corpus are copied to a temporary folder, so the
# repository is never written to; new corpus entries are discarded at the
# end. Crash, timeout and leak inputs are kept in BUILD_DIR/fuzz-artifacts.

set -euo pipefail

usage() {
    sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
}

case "${1:-}" in
    -h|--help) usage; exit 0 ;;
esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build/fuzz}
seconds=${2:-30}
cxx=${FUZZ_CXX:-clang++}
jobs=${FUZZ_JOBS:-2}
timeout=${FUZZ_TIMEOUT:-10}

if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "run-fuzz: SECONDS must be a positive whole number, not '$seconds'" >&2
    exit 2
fi
case "$build" in
    /*) ;;
    *) build="$root/$build" ;;
esac
if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "run-fuzz: the C++ compiler '$cxx' was not found (set FUZZ_CXX to a clang++)" >&2
    exit 2
fi

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi

echo "== configuring $build"
cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DAMPSUPPLY_BUILD_FUZZ=ON \
    -DAMPSUPPLY_SANITIZE=ON \
    -DAMPSUPPLY_BUILD_GUI=OFF \
    -DAMPSUPPLY_BUILD_TESTS=OFF \
    -DAMPSUPPLY_BUILD_BENCH=OFF

targets=(fuzz_parse fuzz_stages fuzz_check fuzz_design)
echo "== building ${targets[*]}"
cmake --build "$build" --target "${targets[@]}" -j "$jobs"

work=$(mktemp -d "${TMPDIR:-/tmp}/ampsupply-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Stop at the first sanitizer report, with symbolized stacks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:symbolize=1}"

failed=()
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    corpus="$work/$name"
    artifacts="$build/fuzz-artifacts/$name"
    mkdir -p "$corpus" "$artifacts"
    cp -R "$root/fuzz/corpus/$name/." "$corpus/"

    echo "== running $target for $seconds s"
    status=0
    (cd "$work" && "$build/bin/$target" \
        -max_total_time="$seconds" \
        -timeout="$timeout" \
        -print_final_stats=1 \
        -artifact_prefix="$artifacts/" \
        -dict="$root/fuzz/$name.dict" \
        "$corpus") || status=$?
    if [ "$status" -ne 0 ]; then
        echo "run-fuzz: $target failed (exit status $status); inputs in $artifacts" >&2
        failed+=("$target")
    fi
done

if [ "${#failed[@]}" -ne 0 ]; then
    echo "run-fuzz: FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "run-fuzz: every target ran $seconds s without a finding"
