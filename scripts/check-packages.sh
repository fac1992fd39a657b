#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages (workflow preset "package": Release, prefix /usr), checks their control
# fields and runs lintian on them, unpacks them into a scratch root as dpkg would install them, and
# checks the result: the unpacked ticova starts and draws a thumbnail with only the QML modules its
# packages declare, and a project builds against the unpacked development package, with CMake and
# with pkg-config. Needs neither root nor network.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/package
cmake --workflow --preset package

fail() { echo "check-packages: $*" >&2; exit 1; }

root="$build/root"
rm -rf "$root"
mkdir -p "$root"
debs=("$build"/*.deb)
[ ${#debs[@]} -eq 3 ] || fail "expected three packages, found: ${debs[*]}"
summaries=()
for deb in "${debs[@]}"; do
    package=$(dpkg-deb --field "$deb" Package)
    depends=$(dpkg-deb --field "$deb" Depends)
    [ -n "$depends" ] || fail "$package has no dependencies"
    echo "$package: Depends: $depends"
    dpkg-deb --field "$deb" Maintainer | grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' \
        || fail "$package has no maintainer with an address"
    dpkg-deb --field "$deb" Version | grep -q -- '-' || fail "$package's version has no Debian revision"
    description=$(dpkg-deb --field "$deb" Description)
    summaries+=("$(head -n 1 <<<"$description")")
    ! grep -q '^ *;' <<<"$description" || fail "$package's description has a line beginning with ';'"
    ! awk 'length > 80 { bad = 1 } END { exit !bad }' <<<"$description" \
        || fail "$package's description has lines over 80 characters"
    dpkg -x "$deb" "$root"
done
[ "$(printf '%s\n' "${summaries[@]}" | sort -u | wc -l)" -eq ${#debs[@]} ] \
    || fail "packages share a summary: ${summaries[*]}"

# lintian, when it is installed (scripts/setup.sh installs it where it need not upgrade an essential
# package); the tags accepted on purpose are overridden, with their reasons, in cmake/debian/.
if command -v lintian >/dev/null; then
    lintian --pedantic --fail-on error,warning,info,pedantic "${debs[@]}" \
        || fail "lintian reports the packages above"
    echo "lintian --pedantic: no tags"
else
    echo "check-packages: lintian is not installed, its check is skipped (scripts/setup.sh says why)"
fi

# The QML modules the packages declare, and those the packages they depend on bring in turn: the
# unpacked ticova gets exactly these on its import path, so a module it imports without declaring
# it fails here rather than on a user's machine.
declared_closure() {
    local -A seen=()
    local queue=()
    # The programs' and the library's packages: what building against the library needs is not
    # there at run time.
    for deb in "${debs[@]}"; do
        [[ $(dpkg-deb --field "$deb" Package) != *-dev ]] || continue
        queue+=($(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g; s/:.*//'))
    done
    while [ ${#queue[@]} -gt 0 ]; do
        local package=${queue[0]}
        queue=("${queue[@]:1}")
        [ -n "$package" ] && [ -z "${seen[$package]:-}" ] || continue
        seen[$package]=1
        # Our own packages are not installed: only what they name is followed.
        queue+=($( (dpkg-query -W -f='${Depends},${Pre-Depends}' "$package" 2>/dev/null || true) \
            | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g; s/:.*//'))
    done
    printf '%s\n' "${!seen[@]}"
}
qt_qml=$(qtpaths6 --query QT_INSTALL_QML)
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
qml="$build/declared-qml"
rm -rf "$qml"
mkdir -p "$qml"
while read -r package; do
    (dpkg -L "$package" 2>/dev/null || true) | { grep "^$qt_qml/" || true; } | while read -r path; do
        [ -f "$path" ] || continue
        mkdir -p "$qml/$(dirname "${path#"$qt_qml/"}")"
        ln -sf "$path" "$qml/${path#"$qt_qml/"}"
    done
done < <(declared_closure)
printf '[Paths]\nPrefix=/usr\nPlugins=%s\nQmlImports=%s\n' "$qt_plugins" "$PWD/$qml" >"$root/usr/bin/qt.conf"

libdir=$(find "$root/usr/lib" -name 'libTicova.so.*' -printf '%h\n' -quit)
run() { env -u QML_IMPORT_PATH -u QML2_IMPORT_PATH LD_LIBRARY_PATH="$PWD/$libdir" QT_QPA_PLATFORM=offscreen "$@"; }
run "$root/usr/bin/ticova" --version
sample="$PWD/$build/examples/passes/flight.pkpass"
run "$root/usr/bin/ticova" thumbnail "$sample" "$build/thumbnail.png" \
    || fail "the unpacked ticova did not draw with the declared QML modules alone"
run "$root/usr/bin/ticova" render "$sample" -o "$build/render.png" \
    || fail "the unpacked ticova did not render with the declared QML modules alone"
# The desktop wallet with its controls and dialogs, on a scratch wallet, without a session bus.
run env -u DBUS_SESSION_BUS_ADDRESS "$root/usr/bin/ticova-wallet" --dir "$build/scratch-wallet" \
    --screenshot "$build/wallet.png" || fail "the unpacked ticova-wallet did not start with the declared QML modules alone"
rm -rf "$build/scratch-wallet" "$root/usr/bin/qt.conf"

# No program or library carries a RUNPATH into the system's folders, and none keeps its symbols.
while read -r file; do
    ! readelf -d "$file" | grep -q 'RUNPATH\|RPATH' || fail "$file has a RUNPATH"
    ! file "$file" | grep -q 'not stripped' || fail "$file is not stripped"
done < <(find "$root" -type f \( -name '*.so*' -o -path '*/bin/*' \) -exec sh -c 'file "$1" | grep -q ELF' _ {} \; -print)

# Consumer projects against the unpacked development package: the reader, and the wallet component.
cmake -S tests/consumer -B "$build/consumer" -G Ninja "-DCMAKE_PREFIX_PATH=$PWD/$root/usr" >/dev/null
cmake --build "$build/consumer" >/dev/null
[ "$(LD_LIBRARY_PATH="$PWD/$libdir" "$build/consumer/consumer" "$sample")" = 0 ] \
    || fail "the consumer did not read the sample pass"
[ "$(LD_LIBRARY_PATH="$PWD/$libdir" "$build/consumer/walletconsumer" "$sample")" = 1 ] \
    || fail "the wallet consumer did not keep the sample pass"

# The same program through pkg-config.
pc_dir=$(dirname "$(find "$root/usr" -name ticova.pc -print -quit)")
read -r -a flags <<<"$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs ticova)"
c++ -std=c++17 tests/consumer/main.cpp "${flags[@]}" -o "$build/pkgconfig-consumer"
lib_dir=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --variable=libdir ticova)
[ "$(LD_LIBRARY_PATH="$lib_dir" "$build/pkgconfig-consumer" "$sample")" = 0 ] \
    || fail "the pkg-config consumer did not read the sample pass"
echo "The packages install, start and build consumers."
