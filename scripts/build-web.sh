#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game for the browser, with emscripten, into BUILD_DIR (default build-web):
#   index.html words.js page.js keepsakes.js page.css manifest.webmanifest sw.js icons/
#   trovenza.js trovenza.wasm trovenza.data.gz                    serve this folder
#   trovenza-sim.js trovenza-sim.wasm    the simulator for node: node trovenza-sim.js SCRIPT
# The art generator and the glyph dumper run on the build machine, so they are built for it
# first (BUILD_DIR/native); emscripten builds the rest (BUILD_DIR/wasm).
#   scripts/build-web.sh [BUILD_DIR]
#   (cd build-web && python3 -m http.server)   then open http://127.0.0.1:8000/
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p "${1:-build-web}"
out=$(cd "${1:-build-web}" && pwd)
jobs=${JOBS:-$(nproc)}

# The native configure needs what building the game on Linux needs.
scripts/install-deps.sh build
if ! command -v emcmake >/dev/null; then
  echo "build-web: emscripten is missing (Debian: apt-get install emscripten node-acorn)" >&2
  exit 1
fi
# The first build on a machine builds emscripten's system libraries into its cache (Debian's
# package ships the cache frozen); its JavaScript optimiser finds Debian's acorn here.
export EM_FROZEN_CACHE=
export NODE_PATH=/usr/share/nodejs

cmake -S . -B "$out/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROVENZA_TESTS=OFF -DTROVENZA_BENCH=OFF
cmake --build "$out/native" -j "$jobs" --target trovenza-art trovenza-glyphs

# The system libraries the game and the simulator link, built first in one command: on an
# empty cache two compilers started side by side would each set up the cache's headers and
# one can find them half written.
embuilder build libc libc++-noexcept libc++abi-noexcept libcompiler_rt libdlmalloc libGL \
  libal libhtml5 libnoexit libsockets libstubs struct_info

# emcc is no compiler ccache knows: the launchers set for the native build are dropped.
env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER \
  emcmake cmake -S . -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROVENZA_PLATFORM=web \
  -DTROVENZA_TESTS=OFF -DTROVENZA_BENCH=OFF \
  -DTROVENZA_ART_GENERATOR="$out/native/trovenza-art" -DTROVENZA_GLYPH_DUMPER="$out/native/trovenza-glyphs" \
  ${CMAKE_ARGS:-}
cmake --build "$out/wasm" -j "$jobs" --target trovenza trovenza-sim

# The page, and the game's files as the page fetches them: the data file gzipped (the page
# inflates it, so a server that does not compress sends it small too), the icons for the
# manifest, and the service worker that keeps them all for offline play, its cache named
# after the project's version and a digest of the files.
cp web/index.html web/words.js web/page.js web/keepsakes.js web/page.css web/manifest.webmanifest "$out/"
cp "$out/wasm/trovenza.js" "$out/wasm/trovenza.wasm" \
   "$out/wasm/trovenza-sim.js" "$out/wasm/trovenza-sim.wasm" "$out/"
# emscripten names the data package with a random UUID, which would make every build's
# trovenza.js another: it is named after the data's digest instead, which changes with it.
python3 - "$out/trovenza.js" "$out/wasm/trovenza.data" <<'PY'
import hashlib, re, sys
script, data = sys.argv[1:3]
d = hashlib.sha256(open(data, "rb").read()).hexdigest()
name = "-".join((d[:8], d[8:12], d[12:16], d[16:20], d[20:32]))
text, count = re.subn(r'"package_uuid":\s*"[0-9a-f-]+"', '"package_uuid":"%s"' % name, open(script).read())
if count != 1:
    sys.exit("build-web: %d data package names in %s, not one" % (count, script))
open(script, "w").write(text)
PY
gzip -9 -n -c "$out/wasm/trovenza.data" > "$out/trovenza.data.gz"
mkdir -p "$out/icons"
cp "$out/wasm/icons/trovenza-32.png" "$out/wasm/icons/trovenza-256.png" \
   "$out/wasm/icons/trovenza.svg" "$out/icons/"
rm -f "$out/trovenza.data"  # left by older builds: the page fetches only the gzipped one
python3 - "$out" web/sw.js "$(sed -n 's/^project(Trovenza VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" <<'PY'
import hashlib, json, os, sys
out, template, version = sys.argv[1:4]
files = ["./", "index.html", "words.js", "page.js", "keepsakes.js", "page.css", "manifest.webmanifest", "trovenza.js", "trovenza.wasm",
         "trovenza.data.gz", "icons/trovenza-32.png", "icons/trovenza-256.png",
         "icons/trovenza.svg"]
digest = hashlib.sha256()
for name in files[1:]:
    with open(os.path.join(out, name), "rb") as f:
        digest.update(f.read())
source = open(template).read().replace("@BUILD@", "%s-%s" % (version, digest.hexdigest()[:12]))
with open(os.path.join(out, "sw.js"), "w") as f:
    f.write(source.replace("@FILES@", json.dumps(files)))
PY
echo "Built the web version in $out: serve it with (cd $out && python3 -m http.server)"
