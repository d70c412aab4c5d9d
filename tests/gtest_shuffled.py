#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every GoogleTest program of the build once more, each in one process, its tests shuffled and
run twice. CTest runs each test in a process of its own, which hides a test that passes only
after another, only without it, or only once; here it fails.

The programs, and the folder and environment each runs in, are the ones CTest holds for their
tests (ctest --show-only=json-v1); a test CTest leaves out (disabled, or labelled bench) is
left out here too. The seed is random and printed; TROVENZA_GTEST_SEED=N runs with seed N (the
second round takes N + 1, as GoogleTest does), to repeat a failure.

Usage: gtest_shuffled.py CTEST BUILD_DIR
"""

import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import time

ROUNDS = 2
PROGRAM_TIMEOUT_S = 900
# Programs run side by side, as many as the cores given (CTest counts this test as three), so
# that the whole takes about as long as the slowest.
AT_ONCE = max(1, min(3, len(os.sched_getaffinity(0))))


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def left_out(props):
    labels = props.get("LABELS", [])
    return props.get("DISABLED", False) or "bench" in labels


def programs(ctest, build):
    """{program: (folder, environment, tests left out)}, and the programs that were not built."""
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    found, missing = {}, []
    for test in json.loads(listing)["tests"]:
        command = test.get("command", [])
        if test["name"].endswith("_NOT_BUILT"):
            missing.append(test["name"][: -len("_NOT_BUILT")])
            continue
        filters = [word for word in command[1:] if word.startswith("--gtest_filter=")]
        if not filters:
            continue
        props = properties(test)
        folder = props.get("WORKING_DIRECTORY", build)
        environment = tuple(props.get("ENVIRONMENT", []))
        entry = found.setdefault(command[0], (folder, environment, []))
        if left_out(props):
            entry[2].append(filters[0][len("--gtest_filter="):])
    return found, missing


def run(program, folder, environment, skipped, seed):
    env = dict(os.environ)
    env.update(pair.split("=", 1) for pair in environment)
    # Sanitized, dlclose is made a no-op, as for the running game in the end-to-end tests: a
    # program that makes GL contexts again and again unloads the driver between them, and its
    # blocks would then be leaks that name no module for the suppressions to match.
    preload = os.environ.get("TROVENZA_E2E_PRELOAD")
    if preload:
        env["LD_PRELOAD"] = preload
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0:intercept_tls_get_addr=0"
    command = [program, "--gtest_shuffle", f"--gtest_repeat={ROUNDS}", f"--gtest_random_seed={seed}"]
    if skipped:
        command.append("--gtest_filter=-" + ":".join(skipped))
    started = time.monotonic()
    try:
        done = subprocess.run(command, cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, errors="replace", timeout=PROGRAM_TIMEOUT_S)
        status, output = done.returncode, done.stdout
    except subprocess.TimeoutExpired as timeout:
        caught = timeout.stdout or b""
        status, output = "timeout", caught.decode(errors="replace") if isinstance(caught, bytes) else caught
    return command, status, output, time.monotonic() - started


def failed_tests(output, most=5, lines_each=40):
    """The lines of each failed test, from its RUN line to its FAILED line."""
    shown, test = [], []
    for line in output.splitlines():
        if line.startswith("[ RUN      ]"):
            test = [line]
        elif test:
            test.append(line)
            if line.startswith("[       OK ]"):
                test = []
            elif line.startswith("[  FAILED  ]"):
                shown += test[:lines_each] + (["  ..."] if len(test) > lines_each else [])
                test = []
                most -= 1
                if most == 0:
                    return shown
    if test:  # the program ended inside a test
        shown += test[-lines_each:]
    return shown or output.splitlines()[-60:]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ctest, build = sys.argv[1], sys.argv[2]
    chosen = os.environ.get("TROVENZA_GTEST_SEED", "")
    if chosen and not (chosen.isdigit() and 1 <= int(chosen) <= 99999):
        sys.exit(f"TROVENZA_GTEST_SEED={chosen}: a seed is a number from 1 to 99999")
    seed = int(chosen) if chosen else random.randint(1, 99999)
    found, missing = programs(ctest, build)
    print(f"seed {seed} (TROVENZA_GTEST_SEED={seed} repeats it), {ROUNDS} rounds, "
          f"{len(found)} programs", flush=True)
    failed = [f"{name}: not built, its tests not listed" for name in missing]
    if not found:
        failed.append("no GoogleTest program among the tests")

    with concurrent.futures.ThreadPoolExecutor(AT_ONCE) as pool:
        runs = {program: pool.submit(run, program, *found[program], seed) for program in sorted(found)}
        for program, future in runs.items():
            command, status, output, seconds = future.result()
            name = os.path.basename(program)
            if status == 0:
                ran = sum(int(m.group(1)) for m in re.finditer(r"^\[==========\] (\d+) tests? from .* ran\.", output, re.M))
                print(f"{name}: passed, {ran} tests run in {seconds:.1f} s", flush=True)
                continue
            failed.append(name)
            print(f"{name}: FAILED ({status}) in {seconds:.1f} s, in {found[program][0]}:\n  "
                  + " ".join(command))
            print("\n".join(failed_tests(output)), flush=True)
    if failed:
        print(f"seed {seed}: failed: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
