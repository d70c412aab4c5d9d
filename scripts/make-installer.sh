#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Windows installer from a laid-out game folder with Debian's makensis:
#   scripts/make-installer.sh LAYOUT_DIR ICON VERSION OUT_EXE
# The installer's file list and the uninstaller's are both written from LAYOUT_DIR, so the
# uninstaller removes exactly what was installed.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 LAYOUT_DIR ICON VERSION OUT_EXE" >&2; exit 2; }
layout=$(cd "$1" && pwd)
icon=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
version=$3
out=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
nsi=$(cd "$(dirname "$0")/../dist/windows" && pwd)/trovenza.nsi
license=$(cd "$(dirname "$0")/.." && pwd)/LICENSE

lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT
backslashed() { printf '%s' "${1#./}" | tr / '\\'; }
(
  cd "$layout"
  previous=
  find . -type f | LC_ALL=C sort | while read -r file; do
    folder=$(dirname "$file")
    if [ "$folder" != "$previous" ]; then
      if [ "$folder" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"\$INSTDIR\\$(backslashed "$folder")\""; fi
      previous=$folder
    fi
    echo "File \"$layout/${file#./}\""
  done > "$lists/files.nsh"
  find . -type f | LC_ALL=C sort | while read -r file; do
    echo "Delete \"\$INSTDIR\\$(backslashed "$file")\""
  done > "$lists/unfiles.nsh"
  # Deepest first; a folder left with a file of the player's is kept.
  find . -mindepth 1 -type d | LC_ALL=C sort -r | while read -r folder; do
    echo "RMDir \"\$INSTDIR\\$(backslashed "$folder")\""
  done >> "$lists/unfiles.nsh"
)
# The files' own sizes, not the blocks a file system gives them: the same on every machine.
size_kb=$(( ($(find "$layout" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }') + 1023) / 1024 ))
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DLAYOUT="$layout" -DFILES="$lists/files.nsh" \
  -DUNFILES="$lists/unfiles.nsh" -DSIZE_KB="$size_kb" -DICON="$icon" -DLICENSE="$license" -DOUTFILE="$out" "$nsi"
echo "Installer: $out ($(du -k "$out" | cut -f1) kB)"
