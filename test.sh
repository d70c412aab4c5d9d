#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test:  ./test.sh
# Installs with apt-get the Debian packages the build and the tests need, only those missing
# (as root, or through sudo): the game's, plus GoogleTest, Google Benchmark, OSMesa, Xvfb,
# xdotool, ImageMagick, mingw-w64 and Wine. Builds into build/ (the game, the simulator, the
# tests, the benchmarks and the Windows cross-build) and runs the tests; CTest prints the
# summary. CMAKE_ARGS adds to the configuration, e.g. CMAKE_ARGS=-DTROVENZA_WERROR=ON.
# The benchmarks (label bench) are left out: a ratio to a floor is a figure of the machine it
# runs on, which a slow or busy one misses without anything being wrong with the game.
# `ctest --test-dir build -L bench --verbose` runs them and prints their figures.
set -euo pipefail
cd "$(dirname "$0")"
dir=${TROVENZA_TEST_BUILD:-build}
jobs=${JOBS:-$(nproc)}

scripts/install-deps.sh test
cmake -S . -B "$dir" ${CMAKE_ARGS:-}
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --label-exclude bench
