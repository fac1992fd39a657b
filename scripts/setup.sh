#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that building and testing Ticova needs, when they are missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkgconf
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-l10n-tools qt6-tools-dev
    # Relevance by place measures distances with Qt Positioning's coordinates.
    qt6-positioning-dev qml6-module-qtpositioning
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-shapes
    libzxing-dev
    libzip-dev libssl-dev libbenchmark-dev
    libqt6sql6-sqlite
    # Qt's own words in other languages, such as the headings of ticova's --help.
    qt6-translations-l10n
    fonts-dejavu-core
    doxygen
    # The desktop files' checks, the window test on a virtual X server, the Debian packages.
    desktop-file-utils appstream shared-mime-info libglib2.0-bin
    xvfb xauth xdotool
    dpkg-dev file
    # The zone database: semantic tags name airports' and stations' zones (Europe/Berlin).
    tzdata
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
