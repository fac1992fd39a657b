#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages (workflow preset "package": Release, prefix /usr), unpacks them into a
# scratch root as dpkg would install them, and checks the result: each package names its
# dependencies, the unpacked ticova starts and draws a thumbnail, and a project builds against the
# unpacked development package, with CMake and with pkg-config. Needs neither root nor network.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/package
cmake --workflow --preset package

root="$build/root"
rm -rf "$root"
mkdir -p "$root"
debs=("$build"/*.deb)
[ ${#debs[@]} -eq 3 ] || { echo "expected three packages, found: ${debs[*]}" >&2; exit 1; }
for deb in "${debs[@]}"; do
    depends=$(dpkg-deb --field "$deb" Depends)
    [ -n "$depends" ] || { echo "$deb has no dependencies" >&2; exit 1; }
    echo "$(dpkg-deb --field "$deb" Package): Depends: $depends"
    dpkg -x "$deb" "$root"
done

# The programs find their library and QML modules relative to their own place.
env -u LD_LIBRARY_PATH "$root/usr/bin/ticova" --version
sample="$PWD/$build/examples/passes/flight.pkpass"
env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$root/usr/bin/ticova" thumbnail "$sample" "$build/thumbnail.png"

# A consumer project against the unpacked development package.
cmake -S tests/consumer -B "$build/consumer" -G Ninja "-DCMAKE_PREFIX_PATH=$PWD/$root/usr" >/dev/null
cmake --build "$build/consumer" >/dev/null
[ "$("$build/consumer/consumer" "$sample")" = 0 ] || { echo "the consumer did not read the sample pass" >&2; exit 1; }

# The same program through pkg-config.
pc_dir=$(dirname "$(find "$root/usr" -name ticova.pc -print -quit)")
read -r -a flags <<<"$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs ticova)"
c++ -std=c++17 tests/consumer/main.cpp "${flags[@]}" -o "$build/pkgconfig-consumer"
lib_dir=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --variable=libdir ticova)
[ "$(LD_LIBRARY_PATH="$lib_dir" "$build/pkgconfig-consumer" "$sample")" = 0 ] \
    || { echo "the pkg-config consumer did not read the sample pass" >&2; exit 1; }
echo "The packages install, start and build consumers."
