#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build's glyph table comes from one font file, whatever else the machine holds.

The table the web build compiled (WASM_DIR/glyphs_web.cpp) names FONT as its input and is,
byte for byte, the table the kept frames (tests/web/frames) were drawn with. Prints what
fontconfig would have answered for the game's font, which with fonts-liberation2 installed
is another file with other glyphs.

usage: web_glyphs.py WASM_DIR FONT
"""
import hashlib
import os
import subprocess
import sys

# Liberation Mono Bold 1.07 (fonts-liberation) rendered by Debian 12's FreeType, the table
# including ports/web/glyphs.h.
KEPT_SHA256 = "1fddb33d16cac3f7ff91032b4e01b83a3238503805286f94402998aec2e8873f"


def main():
    wasm_dir, font = sys.argv[1:3]
    path = os.path.join(wasm_dir, "glyphs_web.cpp")
    data = open(path, "rb").read()
    first = data.split(b"\n", 1)[0].decode()
    answered = subprocess.run(["fc-match", "-f", "%{file}", "Courier New:bold"], capture_output=True,
                              text=True).stdout
    print(f"fontconfig answers {answered or '(nothing)'} for the game's font; the table says: {first}")
    if f" from {font} " not in first:
        print(f"FAILED: the glyph table was not dumped from {font}")
        return 1
    digest = hashlib.sha256(data).hexdigest()
    if digest != KEPT_SHA256:
        print(f"FAILED: the glyph table is another ({digest}), not the one the kept frames show")
        return 1
    print("the glyph table is the kept one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
