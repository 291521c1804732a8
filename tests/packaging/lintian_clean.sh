#!/usr/bin/env bash
# Makes the Debian package of a built tree with cpack, in a temporary folder,
# and fails on every error (E:) and warning (W:) that lintian reports on it.
# cpack first brings the tree up to date, as it does when run by hand.
# Usage: lintian_clean.sh BUILD_FOLDER CPACK LINTIAN
set -euo pipefail
build=$1
cpack=$2
lintian=$3

if ! command -v "$lintian" >/dev/null 2>&1; then
    echo "lintian not found (Debian package lintian): the package cannot be checked" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A cautious packager's umask: the package's folders must still be 0755.
umask 027
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "cpack could not make the package of $build" >&2
    exit 1
fi
packages=("$work"/*.deb)
if [ ! -f "${packages[0]}" ]; then
    echo "cpack made no .deb from $build" >&2
    exit 1
fi

# --no-cfg: the machine's lintianrc must not change what is reported.
# The E:/W: lines are checked as well as the status, should a lintian read
# --fail-on differently.
status=0
report=$("$lintian" --no-cfg --fail-on error,warning --tag-display-limit 0 "${packages[@]}" 2>&1) || status=$?
if [ -n "$report" ]; then
    echo "$report"
fi
if [ "$status" -ne 0 ] || grep -q '^[EW]: ' <<<"$report"; then
    echo "lintian finds errors or warnings in ${packages[*]##*/} (status $status)" >&2
    exit 1
fi
echo "lintian finds no error or warning in ${packages[*]##*/}"
