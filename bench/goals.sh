#!/usr/bin/env bash
# The four speed goals, in one run: builds what they need (optimised), runs
# the three benchmarks that time them, and prints the four ratios beside
# their goals at the end:
#   1. the whole check of example 1 as one ampsupply-cli process against one
#      ngspice run of 2 s of the same supply: at least 100 x faster
#      (check_goals.cpp);
#   2. a 25-point sweep over Cf with --check: at most 0.2 of that ngspice run
#      (check_goals.cpp);
#   3. the check in the page's WebAssembly module (node): at most 2 x the
#      native check on one thread, as the module has no threads (its ratio to
#      the native check with its helper thread is printed beside it)
#      (web/check_bench.py);
#   4. the desktop program's start to its mapped main window, and its memory
#      then: at most 1.10 x a minimal Qt 6 window (startup/startup.sh), under
#      a bare X server and as in a GNOME session (Qt's GTK theme), where the
#      minimal window costs far more (startup.sh says why).
# Ratios, since the machine may be shared: each benchmark runs its programs
# in turns and takes medians.
#
#   bash bench/goals.sh [RUNS]   (RUNS per benchmark, default 9)
#
# Needs what scripts/install-deps.sh test web installs (ngspice, node,
# Emscripten, Xvfb, dbus-run-session, Qt's GTK theme).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== building (optimised)"
quietly() { # the command's output only where it fails
    "$@" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
}
quietly cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DAMPSUPPLY_BUILD_GUI=OFF \
    -DAMPSUPPLY_BUILD_TESTS=OFF -DAMPSUPPLY_BUILD_BENCH=ON
quietly cmake --build build/bench --target check_goals -j"$(nproc)"
quietly cmake --preset release
quietly cmake --build --preset release
quietly bash scripts/build-web.sh

echo "== the check and the sweep beside ngspice"
build/bench/bin/check_goals "$runs" | tee "$work/check.txt"
echo "== the check in the WebAssembly module"
/usr/bin/python3 bench/web/check_bench.py --native build/bench/bin/ampsupply-cli \
    --runs "$runs" | tee "$work/web.txt"
echo "== the start of the desktop program, under a bare X server"
dbus-run-session bash bench/startup/startup.sh "$runs" build/release/bin/ampsupply |
    tee "$work/startup.txt"
echo "== the start of the desktop program, as in a GNOME session"
dbus-run-session bash bench/startup/startup.sh --desktop gnome "$runs" \
    build/release/bin/ampsupply | tee "$work/startup-gnome.txt"

# The figures of the summary, read from the benchmarks' own lines.
check=$(sed -nE 's/^check, example 1 \(music.* ([0-9.]+)x +[0-9.]+x .*/\1/p' "$work/check.txt")
sweep=$(sed -nE 's/^sweep, 25 points.* ([0-9.]+) +[0-9.]+ +<=.*/\1/p' "$work/check.txt")
web=$(sed -nE 's/^goal: .*wall time: ([0-9.]+) x.*/\1/p' "$work/web.txt")
start() { # file 1|2: the map's ratio or its memory's
    sed -nE "s/^ampsupply +map ([0-9.]+) +memory ([0-9.]+).*/\\$2/p" "$1"
}
map=$(start "$work/startup.txt" 1)
memory=$(start "$work/startup.txt" 2)
map_gnome=$(start "$work/startup-gnome.txt" 1)
memory_gnome=$(start "$work/startup-gnome.txt" 2)

verdict() { # value goal at-least|at-most
    awk -v v="$1" -v g="$2" -v way="$3" 'BEGIN {
        if (v == "") { print "not measured"; exit }
        met = (way == "at-least") ? v >= g : v <= g
        print met ? "met" : "missed" }'
}
echo
echo "The four goals (wall time, medians of $runs runs):"
printf '  %-58s %8s  %-10s %s\n' "whole check of example 1, x faster than ngspice" "${check:-?}" \
    ">= 100" "$(verdict "$check" 100 at-least)"
printf '  %-58s %8s  %-10s %s\n' "25-point sweep with --check, share of the ngspice run" \
    "${sweep:-?}" "<= 0.2" "$(verdict "$sweep" 0.2 at-most)"
printf '  %-58s %8s  %-10s %s\n' "the check in WebAssembly, x the native check on one thread" "${web:-?}" \
    "<= 2" "$(verdict "$web" 2 at-most)"
echo "  start to the mapped main window, x a minimal Qt window"
printf '  %-58s %8s  %-10s %s\n' "  under a bare X server" "${map:-?}" "<= 1.10" \
    "$(verdict "$map" 1.10 at-most)"
printf '  %-58s %8s  %-10s %s\n' "    its memory then, x the minimal window's" "${memory:-?}" \
    "<= 1.10" "$(verdict "$memory" 1.10 at-most)"
printf '  %-58s %8s  %-10s %s\n' "  as in a GNOME session (Qt's GTK theme)" "${map_gnome:-?}" \
    "<= 1.10" "$(verdict "$map_gnome" 1.10 at-most)"
printf '  %-58s %8s  %-10s %s\n' "    its memory then, x the minimal window's" \
    "${memory_gnome:-?}" "<= 1.10" "$(verdict "$memory_gnome" 1.10 at-most)"
