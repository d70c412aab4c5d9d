#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows program as it is shipped: stripped, its debug info kept beside it.

Checks that trovenza.exe has no symbol table and no .debug sections, that its .gnu_debuglink
names trovenza.exe.debug beside it with that file's CRC-32, and that the .debug file holds
the symbols the program lost.

usage: windows_stripped.py --objcopy PATH EXE
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def coff_symbols(path):
    """The COFF header's symbol table place and count of symbols in a PE file."""
    with open(path, "rb") as f:
        data = f.read(4096)
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    assert data[pe:pe + 4] == b"PE\0\0", f"{path} is not a PE file"
    pointer, count = struct.unpack_from("<II", data, pe + 4 + 8)
    return pointer, count


def section(objcopy, path, name):
    """A section's bytes, or None when the file has no such section."""
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "section")
        copy = os.path.join(scratch, "copy")
        result = subprocess.run([objcopy, f"--dump-section={name}={out}", path, copy],
                                capture_output=True, text=True, check=False)
        if result.returncode != 0 or not os.path.exists(out):
            return None
        with open(out, "rb") as f:
            return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objcopy", required=True)
    parser.add_argument("exe")
    args = parser.parse_args()
    exe = os.path.abspath(args.exe)
    objdump = args.objcopy.replace("objcopy", "objdump")

    # The table's place may stay: it holds the long section names (.gnu_debuglink) then.
    _, count = coff_symbols(exe)
    assert count == 0, f"trovenza.exe keeps a symbol table of {count} symbols"
    headers = subprocess.run([objdump, "-h", exe], capture_output=True, text=True, check=True).stdout
    names = [line.split()[1] for line in headers.splitlines() if line.strip()[:1].isdigit()]
    debug = [name for name in names if name.startswith(".debug")]
    assert not debug, f"trovenza.exe keeps debug sections: {debug}"

    link = section(args.objcopy, exe, ".gnu_debuglink")
    assert link is not None, "trovenza.exe names no debug file (.gnu_debuglink)"
    name = link[:link.index(b"\0")].decode()
    (crc,) = struct.unpack_from("<I", link, len(link) - 4)
    assert name == "trovenza.exe.debug", f"the debug link names {name!r}"
    debug_file = os.path.join(os.path.dirname(exe), name)
    assert os.path.isfile(debug_file), f"{debug_file} is missing"
    with open(debug_file, "rb") as f:
        actual = zlib.crc32(f.read())
    assert actual == crc, f"the debug link's CRC {crc:08x} is not that of {name} ({actual:08x})"
    _, kept = coff_symbols(debug_file)
    assert kept > 1000, f"{name} holds {kept} symbols"
    print(f"trovenza.exe: {os.path.getsize(exe)} bytes, stripped; {name}: {kept} symbols, "
          f"CRC {crc:08x}", flush=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (AssertionError, subprocess.CalledProcessError) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
