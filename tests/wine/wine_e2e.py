#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End to end: the Windows build under Wine on its own Xvfb screen.

Starts trovenza.exe in a fresh Wine prefix playing a kept recording (tests/demos/moves.rec)
in real time, waits for the "FPS: ..." title, takes a screenshot once the intro is over and
checks that it shows the game, sees the player move right while the recording holds Right
(after its two shots: their sound, or silence without an audio device, must not stop the
game), then presses Escape on the keyboard and expects exit status 0.

usage: wine_e2e.py [--wine64 PATH] [--checks EXE] EXE DATA_DIR OUT_DIR
  DATA_DIR holds Zelvorantes/, Mascaras/ and Niveles/; OUT_DIR receives the screenshots
  and the game's stderr.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e_sdl  # noqa: E402

# The recording taps Space twice, then holds Right and Left in turns of 3 s: the same play on
# every run, so no plasma can race the keys of the test, as real keys held against slow
# frames could.
MOVES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demos", "moves.rec")
INTRO_S = 22.0
SCREEN = (800, 600)


def own_home(env, workdir):
    """A home of the test's own: Wine links the prefix's Pictures, Desktop and Documents to the
    user's home and writes menu entries under it, so without this a test would leave files in
    the real home and find an earlier run's there."""
    home = os.path.join(workdir, "home")
    os.makedirs(home, exist_ok=True)
    env["HOME"] = home
    for name in list(env):
        if name.startswith("XDG_"):
            del env[name]


def find_wine64():
    for candidate in (shutil.which("wine64"), "/usr/lib/wine/wine64"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


def find_wineserver(wine64):
    local = os.path.join(os.path.dirname(wine64), "wineserver")
    return local if os.access(local, os.X_OK) else shutil.which("wineserver")


def wait_for(what, predicate, timeout, interval=0.1):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(interval)
    raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}")


def run(args, env, timeout=30, **kwargs):
    return subprocess.run(args, env=env, timeout=timeout, check=False, **kwargs)


class Screen:
    """An Xvfb server on a display number of its own choosing (-displayfd)."""

    def __init__(self, workdir, size=SCREEN):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % size,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(workdir, "xvfb.log"), "w"))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        os.set_blocking(read_end, False)
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise AssertionError("Xvfb did not start")
            try:
                chunk = os.read(read_end, 16)
            except BlockingIOError:
                chunk = None
            if chunk == b"":
                raise AssertionError("Xvfb did not report a display")
            if chunk:
                number += chunk
            else:
                time.sleep(0.05)
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def read_ppm(path):
    """Reads a binary PPM (P6, 8-bit) into (width, height, bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", "unexpected screenshot format"
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def screenshot(env, png_path):
    """Saves the whole screen as PNG beside a PPM copy, and returns the PPM's pixels."""
    ppm_path = png_path[:-4] + ".ppm"
    result = run(["import", "-window", "root", png_path], env)
    assert result.returncode == 0, "screenshot failed"
    run(["convert", png_path, ppm_path], env)
    return read_ppm(ppm_path)


def colour_count(image):
    width, height, pixels = image
    return len({pixels[i:i + 3] for i in range(0, width * height * 3, 3 * 7)})


def end_session(env, wineserver, screen, workdir, game=None):
    """Whatever a test leaves running or written: the game, Wine's server, the X server, files."""
    if game is not None and game.poll() is None:
        game.kill()
    if wineserver:
        run([wineserver, "-k"], env, timeout=30)
    if screen is not None:
        screen.close()
    shutil.rmtree(workdir, ignore_errors=True)


def test_main(main):
    """Runs a test's main: a failed check is one line on stderr and status 1."""
    try:
        sys.exit(main())
    except (AssertionError, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine64")
    parser.add_argument("--checks", help="the platform layer's checks, run before the game")
    parser.add_argument("exe")
    parser.add_argument("data_dir")
    parser.add_argument("out_dir")
    args = parser.parse_args()
    exe, data_dir, out_dir = (os.path.abspath(p) for p in (args.exe, args.data_dir, args.out_dir))
    wine64 = args.wine64 or find_wine64()
    assert wine64, "wine64 not found"
    assert os.path.isfile(exe), f"{exe} not built"
    os.makedirs(out_dir, exist_ok=True)
    for name in ("Zelvorantes", "Mascaras", "Niveles"):
        assert os.path.isdir(os.path.join(data_dir, name)), f"{name}/ missing in {data_dir}"

    workdir = tempfile.mkdtemp(prefix="trovenza-wine-")
    env = dict(os.environ)
    env.update(WINEPREFIX=os.path.join(workdir, "prefix"), WINEARCH="win64", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", TROVENZA_NO_DIALOGS="1")
    own_home(env, workdir)
    screen = None
    game = None
    wineserver = find_wineserver(wine64)
    started = time.monotonic()
    try:
        screen = Screen(workdir)
        env["DISPLAY"] = screen.display
        print(f"Xvfb on {screen.display}, prefix in {workdir}", flush=True)

        reg = os.path.join(os.path.dirname(os.path.abspath(__file__)), "prefix.reg")
        result = run([wine64, "regedit", "/S", reg], env, timeout=90,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert result.returncode == 0, f"regedit failed with {result.returncode}"
        print(f"prefix ready after {time.monotonic() - started:.1f} s", flush=True)

        if args.checks:
            checks = run([wine64, os.path.abspath(args.checks)], env, timeout=60, cwd=workdir,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            print(checks.stdout, end="", flush=True)
            assert checks.returncode == 0, f"the platform layer's checks failed ({checks.returncode})"

        # The console's answers: the program is one of the window subsystem, whose output
        # goes where it was started from.
        version = run([wine64, exe, "--version"], env, timeout=60, capture_output=True, text=True)
        assert version.returncode == 0 and version.stdout.startswith("Trovenza "), \
            f"--version: status {version.returncode}, output {version.stdout!r}"
        bad = run([wine64, exe, "--no-such-option"], env, timeout=60, capture_output=True, text=True)
        assert bad.returncode == 2 and "unknown option '--no-such-option'" in bad.stderr, \
            f"a bad option: status {bad.returncode}, stderr {bad.stderr!r}"
        print(f"console: {version.stdout.strip()}; a bad option is status 2", flush=True)

        stderr_path = os.path.join(out_dir, "stderr.txt")
        with open(stderr_path, "wb") as stderr_file:
            game = subprocess.Popen([wine64, exe, "--play=Z:" + os.path.abspath(MOVES)], cwd=data_dir, env=env,
                                    stdout=subprocess.DEVNULL, stderr=stderr_file)

        def fps_window():
            found = run(["xdotool", "search", "--name", "^FPS: "], env, timeout=10,
                        capture_output=True, text=True)
            return found.stdout.split()[0] if found.returncode == 0 and found.stdout.strip() else None

        def title_of(window):
            return run(["xdotool", "getwindowname", window], env, timeout=10,
                       capture_output=True, text=True).stdout.strip()

        window = wait_for('the "FPS: ..." title', lambda: game.poll() is None and fps_window(), 60)
        first_frame = time.monotonic()
        print(f"first frame after {first_frame - started:.1f} s: {title_of(window)}", flush=True)

        # Without a window manager, the keys go to the window under the pointer.
        run(["xdotool", "mousemove", "400", "300"], env)

        # The intro runs 22 s from the window's creation; the game alone after it.
        time.sleep(max(0.0, first_frame + INTRO_S + 1.5 - time.monotonic()))
        assert game.poll() is None, f"the game ended during the intro with {game.returncode}"
        game_shot = screenshot(env, os.path.join(out_dir, "game.png"))
        assert colour_count(game_shot) > 40, "the screen after the intro does not show a picture"
        fps = title_of(window)
        print(f"in game: {fps}", flush=True)

        # The replay started with the game, after the intro: look until the player is seen
        # going right, which only the recording's Right does. Screenshots straight from the
        # X server, as ImageMagick's take seconds on a loaded machine.
        os.environ["DISPLAY"] = screen.display
        for attempt in range(12):
            assert game.poll() is None, f"the replay ended early with {game.returncode}"
            s0 = e2e_sdl.screenshot(os.path.join(out_dir, "play0"), e2e_sdl.BAND)
            time.sleep(0.4)
            s1 = e2e_sdl.screenshot(os.path.join(out_dir, "play1"), e2e_sdl.BAND)
            time.sleep(0.4)
            s2 = e2e_sdl.screenshot(os.path.join(out_dir, "play2"), e2e_sdl.BAND)
            if e2e_sdl.moved_right(s0, s1, s2):
                break
        else:
            raise AssertionError("the player was not seen moving right while the recording held Right")
        print("the player moved right", flush=True)
        # The recording's shots came before its Right: the game went on after their sound.
        assert game.poll() is None, f"the game ended after the recorded shots with {game.returncode}"

        # F1 opens the options screen over the game, dark blue from edge to edge; F1 again
        # closes it. Held, as a tap can fall between two reads of the keyboard.
        def options_page(shot):
            width, height, data = shot
            blue = sum(1 for i in range(0, width * height * 3, 3 * 97)
                       if data[i] < 12 and data[i + 1] < 12 and 20 <= data[i + 2] <= 45)
            return blue > width * height // 97 * 0.7

        for shown, name in ((True, "options"), (False, "options-closed")):
            run(["xdotool", "keydown", "F1"], env)
            time.sleep(0.5)
            run(["xdotool", "keyup", "F1"], env)
            wait_for(f"F1: the options screen {'open' if shown else 'closed'}",
                     lambda: options_page(e2e_sdl.screenshot()) == shown, 20)
            e2e_sdl.screenshot(os.path.join(out_dir, name))
        print("F1 opened and closed the options screen", flush=True)

        # Held until the game ends: a tap can fall between two reads of the keyboard.
        run(["xdotool", "keydown", "Escape"], env)
        try:
            status = game.wait(timeout=20)
        finally:
            run(["xdotool", "keyup", "Escape"], env)
        assert status == 0, f"exit status {status} after Escape"

        with open(stderr_path, "rb") as f:
            errors = [line for line in f.read().decode("utf-8", "replace").splitlines()
                      if line.startswith(("Error:", "ERROR:")) or " not played: " in line]
        assert not errors, "the game reported: " + "; ".join(errors)
        print(f"passed in {time.monotonic() - started:.1f} s; {fps}", flush=True)
        return 0
    finally:
        end_session(env, wineserver, screen, workdir, game)


if __name__ == "__main__":
    test_main(main)
