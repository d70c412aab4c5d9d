#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages a task needs, only those that are missing.
#   scripts/install-deps.sh build     what building and running the game needs
#   scripts/install-deps.sh test      that, plus what the tests need (GoogleTest, Xvfb, Wine,
#                                     emscripten and Chromium for the web version, ...)
#   scripts/install-deps.sh windows   the cross compiler and makensis for the Windows build
# Nothing is installed when everything is there: one dpkg-query answers, so a later run of the
# game pays a few milliseconds for the check.
set -euo pipefail

# file and dpkg-dev: cpack in the build makes the .debs with them (dpkg-shlibdeps).
build_packages=(cmake ninja-build make g++ pkg-config libsdl2-dev libx11-dev libgl-dev libfreetype-dev libfontconfig-dev zlib1g-dev
                fonts-liberation file dpkg-dev)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev libosmesa6-dev xvfb xauth
               xdotool x11-utils x11-xserver-utils imagemagick python3 g++-mingw-w64-x86-64 wine wine64 clang
               libclang-rt-14-dev desktop-file-utils appstream man-db groff-base lintian dpkg-dev file debootstrap
               emscripten nodejs node-acorn chromium chromium-headless-shell nsis)
windows_packages=(g++-mingw-w64-x86-64 nsis cmake make g++ python3)  # python3 writes the zip

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  *) echo "usage: $0 build|test|windows" >&2; exit 2 ;;
esac

# dpkg-query lists the installed ones among those asked for (and complains about the unknown).
declare -A installed=()
while read -r status package; do
  [ "$status" = installed ] && installed[${package%%:*}]=1
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for package in "${wanted[@]}"; do
  [ -n "${installed[$package]:-}" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Installing these needs root: run this again as root, or install sudo" >&2
    exit 1
  fi
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
