#!/usr/bin/env bash
# Installs the Debian packages that AmpSupply needs, and only those that are
# missing. Runs as root or through sudo.
#
# Usage: scripts/install-deps.sh [GROUP...]
#   run   building and running the desktop program and ampsupply-cli (default)
#   test  everything the tests, benchmarks, fuzzing and packaging need (includes run)
#   web   the WebAssembly edition and its browser tests
set -euo pipefail

run=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-charts-dev qt6-translations-l10n
    # Qt Charts' CMake package needs Qt OpenGL's, which qt6-charts-dev does not pull in
    libqt6opengl6-dev
    libcli11-dev nlohmann-json3-dev
    fonts-liberation
    # opens the web pages in the user's browser
    xdg-utils
)
test=(
    libgtest-dev libbenchmark-dev clang libclang-rt-dev clang-format git
    xvfb xauth x11-utils libx11-dev libxdamage-dev fonts-dejavu-core python3-minimal python3-mpmath
    # the windows looked at as a user sees them: a window manager on Xvfb, screenshots
    openbox imagemagick
    # the start-up benchmark as in a GNOME session: Qt's GTK theme
    qt6-gtk-platformtheme
    desktop-file-utils appstream libxml2-utils shared-mime-info poppler-utils
    # the independent circuit simulator that checks the supply check
    ngspice
    # packaging
    dpkg-dev file lintian help2man
    # a compiler cache: the test run rebuilds four trees (ci, asan, fuzz, web)
    ccache
)
web=(
    # build: Debian's Emscripten brings clang, lld and binaryen; the two
    # header-only libraries of the command line
    emscripten nodejs cmake make libcli11-dev nlohmann-json3-dev
    # the check panel's plots: copied into the site at build time
    libjs-dygraphs
    # tests and benchmark: the browser driven by Selenium
    chromium chromium-driver python3-selenium
)

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(run)
packages=()
for group in "${groups[@]}"; do
    case "$group" in
    run) packages+=("${run[@]}") ;;
    test) packages+=("${run[@]}" "${test[@]}") ;;
    web) packages+=("${web[@]}") ;;
    *)
        echo "install-deps: unknown group '$group' (run, test or web)" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# The web tests' npm packages (axe-core), at the versions of the committed
# lock file, into tests/web/node_modules: fetched here, never by a build.
web_npm() {
    local folder
    folder="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
    if [ ! -f "$folder/node_modules/axe-core/axe.min.js" ]; then
        # Debian's npm is a package of its own; other builds of node carry it.
        if ! command -v npm >/dev/null; then
            $([ "$(id -u)" -ne 0 ] && echo sudo) apt-get install -y -qq --no-install-recommends npm
        fi
        echo "Installing the web tests' npm packages into $folder/node_modules"
        npm ci --prefix "$folder" --no-audit --no-fund --ignore-scripts
    fi
}

if [ ${#missing[@]} -eq 0 ]; then
    echo "All packages of ${groups[*]} are installed."
    [[ " ${groups[*]} " == *" web "* ]] && web_npm
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
[[ " ${groups[*]} " == *" web "* ]] && web_npm
exit 0
