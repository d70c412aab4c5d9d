#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the source release of the last commit, trovenza-VERSION.tar.xz, in OUT_DIR (default
# the current folder): every file git holds, under trovenza-VERSION/, without .git. Unpacked
# anywhere, `./run.sh --build-only` and `cd build-game && cpack` make the same packages as the
# checkout does: the commit's time travels in cmake/source-date-epoch (export-subst), and the
# archive's own times, order and compression are fixed, so the tarball too is the same bytes
# each time it is made from that commit.
#   scripts/make-source-tarball.sh [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-.}" && cd "${1:-.}" && pwd)
version=$(sed -n 's/^project(Trovenza VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name="trovenza-$version"
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  echo "make-source-tarball: changes not committed are left out; the last commit is packed" >&2
fi
git -C "$root" archive --format=tar --prefix="$name/" HEAD | xz -9 -T1 -c > "$out/$name.tar.xz"
echo "Source release: $out/$name.tar.xz"
