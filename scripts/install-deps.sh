#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing AmpSupply
# need, and only those that are missing. Runs as root or through sudo.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
    libcli11-dev nlohmann-json3-dev
    # tests, benchmarks, fuzzing
    libgtest-dev libbenchmark-dev clang libclang-rt-dev clang-format git
    xvfb xauth x11-utils libx11-dev fonts-dejavu-core fonts-liberation python3-minimal python3-mpmath
    desktop-file-utils appstream libxml2-utils shared-mime-info poppler-utils
    # packaging
    dpkg-dev file lintian help2man
    # run time: opens the web pages in the user's browser
    xdg-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All build dependencies are installed."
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
