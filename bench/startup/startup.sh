#!/usr/bin/env bash
# Start-up benchmark: wall time from launching the program to its main window
# being mapped, and peak memory until then, under Xvfb, side by side with a
# minimal Qt 6 window built here. Prints medians and the ratio.
#
# usage: bench/startup/startup.sh [RUNS=15] [PROGRAM=build/release/bin/ampsupply]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runs=${1:-15}
program=${2:-$root/build/release/bin/ampsupply}
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT

if [ ! -x "$program" ]; then
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j"$(nproc)")
fi
cc -O2 -o "$work/map_timer" "$here/map_timer.c" -lX11
g++ -O2 -fPIC -std=c++17 -o "$work/minimal_window" "$here/minimal_window.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets)

# A display of our own, so nothing else maps windows meanwhile.
for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

measure() { # name program -> "name median_ms median_kib"
    local name=$1 prog=$2
    "$work/map_timer" "$prog" >/dev/null 2>&1 # warm the file cache
    for _ in $(seq "$runs"); do "$work/map_timer" "$prog" 2>/dev/null; done >"$work/$name.txt"
    local ms kib
    ms=$(cut -d' ' -f1 "$work/$name.txt" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    kib=$(cut -d' ' -f2 "$work/$name.txt" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    echo "$ms $kib"
}

read -r app_ms app_kib < <(measure ampsupply "$program")
read -r min_ms min_kib < <(measure minimal "$work/minimal_window")
printf '%-16s %12s %14s\n' "program" "to map (ms)" "peak RSS (KiB)"
printf '%-16s %12s %14s\n' "ampsupply" "$app_ms" "$app_kib"
printf '%-16s %12s %14s\n' "minimal Qt" "$min_ms" "$min_kib"
awk -v a="$app_ms" -v b="$min_ms" -v c="$app_kib" -v d="$min_kib" \
    'BEGIN { printf "ratio: time %.2f, memory %.2f (medians of '"$runs"' runs)\n", a / b, c / d }'
