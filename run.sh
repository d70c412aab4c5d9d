#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and starts it:  ./run.sh [game options]   (for instance ./run.sh --help)
#                                 ./run.sh --build-only      builds it and stops there
# Installs with apt-get the Debian packages the game needs, only those missing (as root, or
# through sudo), then builds the game alone (no tests, no benchmarks, no Windows build) into
# build-game/ and starts it there, beside its data. Once built, a run only checks that
# nothing changed, so the game is up within a couple of seconds.
set -euo pipefail
cd "$(dirname "$0")"
dir=${TROVENZA_GAME_BUILD:-build-game}

scripts/install-deps.sh build
# Configured once; the build step reconfigures by itself when a CMake file changes. Ninja,
# because its check that nothing changed takes milliseconds where make's takes seconds.
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -G Ninja -DTROVENZA_TESTS=OFF -DTROVENZA_BENCH=OFF ${CMAKE_ARGS:-}
fi
# The simulator too (a few seconds more), so that `cmake --install build-game` finds
# everything it installs.
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target trovenza trovenza_art trovenza-sim
[ "${1:-}" = --build-only ] && exit 0
cd "$dir"
exec ./trovenza "$@"
