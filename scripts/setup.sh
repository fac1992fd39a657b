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
    # ticova-wallet: its controls and dialogs, and the session bus its tests start with dbus-run-session.
    qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-templates
    qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel dbus
    libzxing-dev
    libzip-dev libssl-dev libbenchmark-dev
    # The wallet reads its index through Qt SQL's driver and, for long listings, SQLite itself.
    libqt6sql6-sqlite libsqlite3-dev
    # Qt's own words in other languages, such as the headings of ticova's --help.
    qt6-translations-l10n
    fonts-dejavu-core
    doxygen
    # The desktop files' checks, the window test on a virtual X server, the Debian packages.
    desktop-file-utils appstream shared-mime-info libglib2.0-bin
    xvfb xauth xdotool
    dpkg-dev file
    # The manual page of ticova, written from its --help, and groff to check it.
    help2man groff-base
    # The viewer's file dialog, and the modules the dialog's own QML imports where the desktop
    # offers no native one.
    qml6-module-qtquick-dialogs qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-templates qml6-module-qt-labs-folderlistmodel
    # The zone database: semantic tags name airports' and stations' zones (Europe/Berlin).
    tzdata
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$package")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# lintian checks the Debian packages (scripts/check-packages.sh). It is installed only when that
# upgrades no essential package of the machine (it needs the archive's newest perl): a set-up script
# must not change what the system itself runs on.
if ! dpkg-query -W -f='${Status}' lintian 2>/dev/null | grep -q '^install ok installed$'; then
    [ ${#missing[@]} -gt 0 ] || $sudo apt-get update -qq
    essential=$(dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }')
    upgraded=$(apt-get install -s -qq --no-install-recommends lintian | awk '/^Inst .*\[/ { print $2 }')
    blocking=$(comm -12 <(sort <<<"$essential") <(sort <<<"$upgraded") | tr '\n' ' ')
    if [ -z "$blocking" ]; then
        $sudo apt-get install -y -qq --no-install-recommends lintian
    else
        echo "setup: lintian not installed: it would upgrade the essential packages ${blocking}" >&2
    fi
fi
