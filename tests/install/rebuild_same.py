#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two builds of the same commit give the same bytes.

  rebuild_same.py --source CHECKOUT --work DIR [--parts debs,windows,web] [--keep]

Builds the last commit of CHECKOUT twice, one build after the other, as a distribution or a
player checking a download would:
- a: a clone with its git history, at DIR/a/src, in UTC, the C.UTF-8 locale, umask 022;
- b: the source tarball (`git archive`, no .git: its time comes from the archive), unpacked
  at a longer path, DIR/bbbbbbbbbbbbbbbbbbbb/trovenza-1.0.0, fourteen hours east of UTC, the C
  locale, umask 027.
Each side runs what a release runs: `./run.sh --build-only` and `cpack` in build-game (the
three .debs), scripts/build-windows.sh (trovenza.exe, the zip, the installer) and
scripts/build-web.sh (the web folder), with no SOURCE_DATE_EPOCH given. Every file made is
compared byte for byte; where two differ, diffoscope (Debian's diffoscope-minimal), when
installed, says where.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import time

VERSION_LINE = "project(Trovenza VERSION "
PARTS = ("debs", "windows", "web")


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


def run(args, cwd=None, env=None, umask=None, timeout=3600):
    def child():
        if umask is not None:
            os.umask(umask)
    result = subprocess.run(args, cwd=cwd, env=env, preexec_fn=child, timeout=timeout,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        raise Failure(f"{' '.join(args)} in {cwd} failed ({result.returncode}):\n{result.stdout[-3000:]}")
    return result.stdout


def version(source):
    for line in open(os.path.join(source, "CMakeLists.txt")):
        if line.startswith(VERSION_LINE):
            return line[len(VERSION_LINE):].split()[0].rstrip(")")
    raise Failure("no version in CMakeLists.txt")


def outputs(tree, parts, v):
    """The files a release ships, as paths relative to the tree."""
    files = []
    if "debs" in parts:
        files += [f"build-game/package/trovenza_{v}_amd64.deb", f"build-game/package/trovenza-data_{v}_all.deb",
                  f"build-game/package/trovenza-sim_{v}_amd64.deb"]
    if "windows" in parts:
        files += ["build-windows/Trovenza/trovenza.exe", f"build-windows/Trovenza-{v}-win64.zip",
                  f"build-windows/Trovenza-{v}-setup.exe"]
    if "web" in parts:
        web = os.path.join(tree, "build-web")
        for base, dirs, names in os.walk(web):
            dirs[:] = [d for d in dirs if not (base == web and d in ("native", "wasm"))]
            files += [os.path.relpath(os.path.join(base, n), tree) for n in names]
    return sorted(files)


def build(tree, parts, env, umask):
    started = time.monotonic()
    if "debs" in parts:
        run(["./run.sh", "--build-only"], cwd=tree, env=env, umask=umask)
        run(["cpack"], cwd=os.path.join(tree, "build-game"), env=env, umask=umask)
    if "windows" in parts:
        run(["scripts/build-windows.sh"], cwd=tree, env=env, umask=umask)
    if "web" in parts:
        run(["scripts/build-web.sh", "build-web"], cwd=tree, env=env, umask=umask)
    log(f"  built {', '.join(parts)} in {tree} in {time.monotonic() - started:.0f} s")


def explain(a, b):
    if not shutil.which("diffoscope"):
        return "  (apt-get install diffoscope-minimal to see where)"
    result = subprocess.run(["diffoscope", "--no-progress", "--max-report-size", "60000", "--text", "-", a, b],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=900)
    return result.stdout[:60000]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, help="a git checkout: its last commit is built")
    parser.add_argument("--work", required=True)
    parser.add_argument("--parts", default=",".join(PARTS))
    parser.add_argument("--keep", action="store_true", help="keep both trees")
    args = parser.parse_args()
    parts = [p for p in args.parts.split(",") if p]
    if not parts or any(p not in PARTS for p in parts):
        raise Failure(f"--parts takes some of {','.join(PARTS)}")
    source = os.path.abspath(args.source)
    work = os.path.abspath(args.work)
    commit = subprocess.run(["git", "-C", source, "rev-parse", "HEAD"], capture_output=True, text=True,
                            check=True).stdout.strip()
    v = version(source)
    if subprocess.run(["git", "-C", source, "status", "--porcelain", "--untracked-files=no"], capture_output=True,
                      text=True).stdout.strip():
        log("note: the checkout has changes that are not committed; the last commit is what is built")
    shutil.rmtree(work, ignore_errors=True)

    a = os.path.join(work, "a", "src")
    run(["git", "clone", "-q", "--no-local", source, a])
    run(["git", "checkout", "-q", "--detach", commit], cwd=a)
    b = os.path.join(work, "b" * 20, f"trovenza-{v}")
    os.makedirs(b)
    archive = os.path.join(work, f"trovenza-{v}.tar")
    run(["git", "-C", source, "archive", "--format=tar", "-o", archive, commit])
    run(["tar", "-xf", archive, "-C", b])
    log(f"commit {commit[:12]}: a clone in {a}, its tarball unpacked in {b}")

    base = {k: v for k, v in os.environ.items() if k not in ("SOURCE_DATE_EPOCH", "TZ") and not k.startswith("LC_")}
    build(a, parts, dict(base, TZ="UTC", LC_ALL="C.UTF-8", LANG="C.UTF-8"), 0o022)
    build(b, parts, dict(base, TZ="Pacific/Kiritimati", LC_ALL="C", LANG="C"), 0o027)

    files = outputs(a, parts, v)
    other = outputs(b, parts, v)
    if files != other:
        raise Failure(f"the builds made other files: only in a {sorted(set(files) - set(other))}, "
                      f"only in b {sorted(set(other) - set(files))}")
    differ = []
    for name in files:
        if not os.path.isfile(os.path.join(a, name)):
            raise Failure(f"{name} was not made")
        if not filecmp.cmp(os.path.join(a, name), os.path.join(b, name), shallow=False):
            differ.append(name)
    for name in differ:
        log(f"DIFFERS: {name}\n{explain(os.path.join(a, name), os.path.join(b, name))}")
    if differ:
        raise Failure(f"{len(differ)} of {len(files)} files differ between the two builds: {', '.join(differ)}")
    log(f"the same bytes: {len(files)} files ({', '.join(parts)})")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAILED: {failure}", flush=True)
        sys.exit(1)
