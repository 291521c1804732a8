#!/usr/bin/env bash
# Start-up benchmark: under Xvfb, the wall time from launching the program to
# its main window being mapped and to that window's first drawing, and the
# peak memory at those moments, side by side with a minimal Qt 6 window built
# here (the yardstick) and the same window with one line of text (what any
# window with text pays before its map). The programs take turns, run by
# run, so that the load of a shared machine falls on all of them alike; the
# figures are medians, the ratios are to the minimal window.
#
# Every Qt program connects to the session bus while it makes its first
# window (the accessibility bridge); where none runs, as under a bare Xvfb,
# libdbus tries to start one first. Run the benchmark under dbus-run-session
# to measure as on a desktop, where one always runs.
#
# Where the program's time to its map goes (callgrind, instructions until the
# map, Debian 12's Qt 6.4; December 2026), against the window with one text:
#   fontconfig's set-up and the font list (FcInit, populateFontDatabase):
#     35 M, paid alike by every window that shows a text. FcInit (28 M,
#     some 9 ms) could run on a thread of its own while QApplication is made
#     (it asks for no font): tried, 1.49-1.53 -> 1.39-1.44 x, and dropped,
#     because QApplication's platform plug-ins write the environment then
#     (Qt's X11 connection takes DESKTOP_STARTUP_ID out, its GTK theme sets
#     XCURSOR_SIZE and XCURSOR_THEME on Wayland, GDK takes GDK_NATIVE_WINDOWS
#     out), and glibc 2.36's setenv may free the very list that fontconfig's
#     getenv reads on the other thread;
#   the fonts' engines: Qt asks fontconfig for each engine's rendering
#     settings (FcConfigSubstitute and FcFontMatch, about 2 M an engine,
#     seven engines before the map);
#   the main window's own widgets, texts and six designed fonts (Liberation
#     Sans 11, 11 bold, 13, 16 bold, 24 px, Liberation Mono 11): 28 M, of
#     which the one text pays 10 M; 4.8 M of it is Qt laying out each new
#     line edit's empty text in the application's font before it takes the
#     window's (so the system font is loaded though the window never shows it);
#   the rest of the program before its map (wiring, icons, translator,
#     its own relocations): about 1.5 M.
# Qt SVG (the circuit picture), the help pages' window and the results and
# help windows are made or loaded after the first paint or at first use.
# A window with one text already needs 2.8 x the instructions and 1.22 x
# the memory of the window without text.
#
# The desktop matters as much as the program. Under a bare X server Qt's
# generic theme asks nothing of fontconfig, so the empty window is far
# cheaper than any window with text (the one text: 1.30-1.38 x the time,
# 1.22 x the memory). Under GNOME, Qt loads its GTK theme (Debian's Qt
# recommends the package, qt6-gtk-platformtheme), which starts GTK, its
# settings and GL for every Qt window, the empty one too: there the one text
# costs 1.05-1.12 x the time and 1.05 x the memory, and the program
# 1.09-1.12 x and 1.08 x (December 2026, under Xvfb; on a desktop with a
# graphics card GL starts faster, so both ratios are likely higher there).
# --desktop gnome measures that way.
#
# usage: bench/startup/startup.sh [--instructions] [--desktop gnome] [RUNS=15] [PROGRAM=build/release/bin/ampsupply]
#   --instructions: also count the instructions each program runs until its
#   map, once under valgrind's callgrind (repeatable where times are not).
#   --desktop gnome: as in a GNOME session on X11 (XDG_CURRENT_DESKTOP), with
#   Qt's GTK theme; without the option, as under a bare X server.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
instructions=false
desktop=
while [ $# -gt 0 ]; do
    case "$1" in
    --instructions) instructions=true ;;
    --desktop)
        desktop=${2:-}
        [ "$desktop" = gnome ] || { echo "startup.sh: --desktop takes gnome" >&2; exit 2; }
        shift
        ;;
    *) break ;;
    esac
    shift
done
if [ -n "$desktop" ]; then
    theme="$(qtpaths6 --query QT_INSTALL_PLUGINS)/platformthemes/libqgtk3.so"
    [ -e "$theme" ] || { echo "startup.sh: Qt's GTK theme ($theme) is not installed" >&2; exit 1; }
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11
else
    unset XDG_CURRENT_DESKTOP QT_QPA_PLATFORMTHEME
fi
runs=${1:-15}
program=${2:-$root/build/release/bin/ampsupply}
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT

if [ ! -x "$program" ]; then
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j"$(nproc)")
fi
cc -O2 -o "$work/map_timer" "$here/map_timer.c" -lX11 -lXdamage
qt=$(pkg-config --cflags --libs Qt6Widgets)
# shellcheck disable=SC2086 # the flags are words
g++ -O2 -fPIC -std=c++17 -o "$work/minimal" "$here/minimal_window.cpp" $qt
# shellcheck disable=SC2086
g++ -O2 -fPIC -std=c++17 -DMINIMAL_WINDOW_WITH_TEXT -o "$work/with_text" \
    "$here/minimal_window.cpp" $qt

# A display of our own, so nothing else maps windows meanwhile.
for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
mkdir -m 700 "$work/runtime"
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

names=(ampsupply minimal with_text)
declare -A command=([ampsupply]=$program [minimal]=$work/minimal [with_text]=$work/with_text)
declare -A label=([ampsupply]="ampsupply" [minimal]="minimal Qt window" [with_text]="  with one text")

for name in "${names[@]}"; do # warm the file cache
    "$work/map_timer" "${command[$name]}" >/dev/null 2>&1 || true
done
for _ in $(seq "$runs"); do
    for name in "${names[@]}"; do
        "$work/map_timer" "${command[$name]}" 2>/dev/null >>"$work/$name.txt"
    done
done

median() { # file column
    cut -d' ' -f"$2" "$1" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
declare -A figure
for name in "${names[@]}"; do
    for column in 1 2 3 4; do
        figure[$name.$column]=$(median "$work/$name.txt" "$column")
    done
done

printf '%-20s %10s %14s %14s %18s\n' "" "map (ms)" "memory (KiB)" "drawn (ms)" "memory (KiB)"
for name in "${names[@]}"; do
    printf '%-20s %10s %14s %14s %18s\n' "${label[$name]}" "${figure[$name.1]}" \
        "${figure[$name.3]}" "${figure[$name.2]}" "${figure[$name.4]}"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "medians of $runs runs, ${desktop:-bare X server}; ratios to the minimal window (goal: map and its memory <= 1.10):"
for name in ampsupply with_text; do
    printf '%-20s map %s  memory %s   drawn %s  memory %s\n' "${label[$name]}" \
        "$(ratio "${figure[$name.1]}" "${figure[minimal.1]}")" \
        "$(ratio "${figure[$name.3]}" "${figure[minimal.3]}")" \
        "$(ratio "${figure[$name.2]}" "${figure[minimal.2]}")" \
        "$(ratio "${figure[$name.4]}" "${figure[minimal.4]}")"
done

if $instructions; then
    declare -A counted
    for name in "${names[@]}"; do
        "$work/map_timer" --stop-at-map valgrind --tool=callgrind --child-silent-after-fork=yes \
            --callgrind-out-file=/dev/null --log-file="$work/$name.vg" "${command[$name]}" >/dev/null 2>&1 || true
        counted[$name]=$(awk '/Collected :/ {print $NF}' "$work/$name.vg")
    done
    echo "instructions until the map (callgrind):"
    for name in "${names[@]}"; do
        printf '%-20s %14s  ratio %s\n' "${label[$name]}" "${counted[$name]}" \
            "$(ratio "${counted[$name]}" "${counted[minimal]}")"
    done
fi
