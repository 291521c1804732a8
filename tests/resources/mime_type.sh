#!/usr/bin/env bash
# The design file type: the shared-mime-info XML is well formed, builds a MIME
# database without a complaint, gives *.ampsupply its type there, and is the
# type the desktop entry opens.
# Usage: mime_type.sh MIME_XML DESKTOP_FILE XMLLINT UPDATE_MIME_DATABASE
set -euo pipefail
xml=$1
desktop=$2
xmllint=$3
update=$4

"$xmllint" --noout "$xml"

type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$xml")
if [ -z "$type" ]; then
    echo "no mime-type in $xml" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A database of our own, in the search path so the tool has nothing to note.
mkdir -p "$work/mime/packages"
cp "$xml" "$work/mime/packages/"
complaints=$(XDG_DATA_HOME=$work "$update" "$work/mime" 2>&1)
if [ -n "$complaints" ]; then
    echo "$complaints" >&2
    echo "update-mime-database complains about $xml" >&2
    exit 1
fi
if ! grep -qx "50:$type:\*\.ampsupply" "$work/mime/globs2"; then
    echo "the database built from $xml gives *.ampsupply no $type" >&2
    cat "$work/mime/globs2" >&2
    exit 1
fi

if ! grep -qx "MimeType=\(.*;\)\?$type;.*" "$desktop"; then
    echo "$desktop does not open $type" >&2
    exit 1
fi
echo "$type: valid, *.ampsupply, opened by ${desktop##*/}"
