#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What this build made names neither its source folder nor its build folder, and the Windows
program is dated with the build's one time, not the clock: the two faults that make two
builds of one source differ, caught in the build at hand (tests/install/rebuild_same.py
builds twice and compares everything; this costs seconds).

  build_paths.py --source SRC --build BUILD [--pe EXE EPOCH_FILE] FILE...

Each FILE (the web build's data file as it is, gzipped) is searched for SRC and BUILD as
bytes; with --pe, EXE's PE header time must be the time in EPOCH_FILE.
"""
import argparse
import gzip
import os
import struct
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--pe", nargs=2, metavar=("EXE", "EPOCH_FILE"))
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    paths = {os.path.realpath(p).encode() for p in (args.source, args.build)}
    paths |= {os.path.abspath(p).encode() for p in (args.source, args.build)}
    failures = []
    for name in args.files:
        data = open(name, "rb").read()
        if name.endswith(".gz"):
            data = gzip.decompress(data)
        for path in sorted(paths):
            at = data.find(path)
            if at >= 0:
                failures.append(f"{name} names {path.decode()} (byte {at})")
    print(f"searched {len(args.files)} files for {', '.join(sorted(p.decode() for p in paths))}")
    if args.pe:
        exe, epoch_file = args.pe
        data = open(exe, "rb").read()
        header = struct.unpack_from("<I", data, 0x3C)[0]
        if data[header:header + 4] != b"PE\0\0":
            failures.append(f"{exe} is no PE file")
        else:
            stamp = struct.unpack_from("<I", data, header + 8)[0]
            epoch = int(open(epoch_file).read())
            if stamp != epoch:
                failures.append(f"{exe} is dated {stamp}, not the build's time {epoch}")
            else:
                print(f"{os.path.basename(exe)} is dated {stamp}, the build's time")
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
