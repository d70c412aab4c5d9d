#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds trovenza.exe with mingw-w64, lays it out with the game's data and a short
# README, zips that folder and makes the installer from it:
#   build-windows/Trovenza/  trovenza.exe  README.txt  LICENSE.txt  Zelvorantes/  Mascaras/  Niveles/
#   build-windows/cross/trovenza.exe.debug     (the program's symbols: it is shipped stripped)
#   build-windows/Trovenza-VERSION-win64.zip
#   build-windows/Trovenza-VERSION-setup.exe   (per user; /S installs and uninstalls silently)
# The art generator paints the pictures and sounds on the build machine, so it is built
# natively first (in build-windows/native) and the cross build runs that one.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${BUILD_WINDOWS_DIR:-build-windows}
jobs=${JOBS:-$(nproc)}

# The native configure needs what building the game on Linux needs; the rest, the cross
# compiler, makensis and Python for the zip.
scripts/install-deps.sh build
scripts/install-deps.sh windows

cmake -S . -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DTROVENZA_TESTS=OFF -DTROVENZA_BENCH=OFF
cmake --build "$out/native" -j "$jobs" --target trovenza-art

cmake -S . -B "$out/cross" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DTROVENZA_TESTS=OFF -DTROVENZA_BENCH=OFF -DTROVENZA_ART_GENERATOR="$PWD/$out/native/trovenza-art" \
  ${CMAKE_ARGS:-}
cmake --build "$out/cross" -j "$jobs" --target trovenza trovenza_art trovenza_levels

rm -rf "$out/Trovenza"
mkdir -p "$out/Trovenza"
cp "$out/cross/trovenza.exe" "$out/Trovenza/"
cp "$out/cross/README.txt" "$out/Trovenza/"
cp LICENSE "$out/Trovenza/LICENSE.txt"
cp -R "$out/cross/Zelvorantes" "$out/cross/Mascaras" "$out/cross/Niveles" "$out/Trovenza/"
# The same bytes from every build of this source: each file and folder of the layout takes the
# build's one time and plain modes, whoever builds it, with whatever umask.
epoch=$(cat "$out/cross/source-date-epoch.txt")
chmod -R u=rwX,go=rX "$out/Trovenza"
find "$out/Trovenza" -exec touch -h -d "@$epoch" {} +

version=$(cat "$out/cross/version.txt")
zip="Trovenza-$version-win64.zip"
rm -f "$out/$zip"
# Members in name order, dated in UTC (a zip's dates have no zone), no owner recorded.
python3 - "$out/Trovenza" "$out/$zip" "$epoch" <<'PY'
import os, sys, time, zipfile
layout, path, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip cannot date anything before 1980
root = os.path.dirname(layout)
names = []
for folder, dirs, files in os.walk(layout):
    names.append(os.path.relpath(folder, root) + "/")
    names += [os.path.relpath(os.path.join(folder, f), root) for f in files]
with zipfile.ZipFile(path, "w") as archive:
    for name in sorted(names):
        info = zipfile.ZipInfo(name, stamp)
        info.create_system = 3  # Unix, so that the modes below are read
        if name.endswith("/"):
            info.external_attr = (0o40755 << 16) | 0x10
            archive.writestr(info, b"")
        else:
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(root, name), "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
PY
echo "Laid out in $out/Trovenza/, zipped into $out/$zip"
scripts/make-installer.sh "$out/Trovenza" "$out/cross/icons/trovenza.ico" "$version" "$out/Trovenza-$version-setup.exe"
