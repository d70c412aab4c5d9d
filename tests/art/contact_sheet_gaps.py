#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The contact sheet over a data folder with gaps: a missing background and alien, a mask that
is not a BMP, a picture whose header claims more pixels than the file holds. Each is reported
by name and left out; the sheet and the scene are still written.

Usage: contact_sheet_gaps.py TOOL DATA_FOLDER
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile


def main():
    tool, data = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="trovenza_sheet_") as work:
        for folder in ("Zelvorantes", "Mascaras"):
            shutil.copytree(os.path.join(data, folder), os.path.join(work, folder))
        os.remove(os.path.join(work, "Zelvorantes", "Fondo.BMP"))
        os.remove(os.path.join(work, "Zelvorantes", "alien0.BMP"))
        with open(os.path.join(work, "Mascaras", "Malien1.BMP"), "wb") as f:
            f.write(b"not a picture")
        with open(os.path.join(work, "Zelvorantes", "tux03.BMP"), "wb") as f:
            # 64 x 64 at 24 bits, and not one pixel behind the headers.
            f.write(struct.pack("<2sIHHI", b"BM", 54 + 64 * 64 * 3, 0, 0, 54))
            f.write(struct.pack("<IiiHHIIiiII", 40, 64, 64, 1, 24, 0, 64 * 64 * 3, 0, 0, 0, 0))

        result = subprocess.run([tool, work, os.path.join(work, "sheet.bmp"), os.path.join(work, "scene.bmp")],
                                capture_output=True, text=True, timeout=120)
        print(result.stderr, end="")
        if result.returncode != 0:
            print(f"FAILED: the contact sheet ended with status {result.returncode}")
            return 1
        for name in ("Zelvorantes/Fondo.BMP", "Zelvorantes/alien0.BMP", "Mascaras/Malien1.BMP",
                     "Zelvorantes/tux03.BMP"):
            if name not in result.stderr:
                print(f"FAILED: no message names {name}")
                return 1
        for out in ("sheet.bmp", "scene.bmp"):
            if not os.path.getsize(os.path.join(work, out)):
                print(f"FAILED: {out} is empty")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
