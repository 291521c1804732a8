#!/usr/bin/env bash
# Builds the web edition into build-web/site/: installs the missing Debian
# packages, then compiles the core to WebAssembly and assembles the page.
# Put the folder on any static web host, or open build-web/site/offline.html
# straight from the disk.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web

# Debian's Emscripten runs its JavaScript tools under node and looks for
# their modules (acorn) where Debian's node finds them; a node from another
# source does not search there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake --preset web >/dev/null
cmake --build --preset web
echo "The site is in build-web/site/ (offline.html is the single-file page)."
