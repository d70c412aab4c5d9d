#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing.
#   scripts/install-deps.sh build     what building and running the game needs
#   scripts/install-deps.sh test      that, plus what the tests need (Xvfb, xdotool, Wine, ...)
#   scripts/install-deps.sh windows   the cross compiler for the Windows build
set -euo pipefail

build_packages=(cmake make g++ pkg-config libsdl2-dev libgl-dev libfreetype-dev libfontconfig-dev
                fonts-liberation)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev libosmesa6-dev xvfb xauth
               xdotool x11-utils imagemagick python3 g++-mingw-w64-x86-64 wine wine64
               desktop-file-utils appstream man-db groff-base lintian dpkg-dev file)
windows_packages=(g++-mingw-w64-x86-64 cmake make g++)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  *) echo "usage: $0 build|test|windows" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
