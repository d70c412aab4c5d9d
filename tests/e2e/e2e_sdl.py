#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real game under Xvfb, driven as a player would drive it.

Run one: started from a folder without data (it must find its own), the title turns into
"FPS: ...", and closing the window during the intro ends it with status 0.
Run two: Escape during the intro does nothing; then a kept recording (tests/demos/moves.rec)
is played in real time: the player is seen moving right while it holds Right, its Space is
heard (SDL's disk audio driver captures the output), Escape on the keyboard ends the replay
with status 0, and the world at that moment is the simulator's after as many updates.

The script starts its own X server on a free display through xvfb-run and re-runs itself
inside it. Screenshots are left in the --out folder. Standard library only.
"""

import argparse
import contextlib
import ctypes
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

# Without -noreset the server resets whenever its last client leaves, the game after each
# run, and for that moment refuses xdotool's connection.
XVFB_ARGS = "-screen 0 800x600x24 -noreset"
INTRO_S = 22.0
STEP_TIMEOUT_S = 20.0  # for anything that should take a second or two (slow under sanitizers)
# The sanitized build's tests name the shim it preloads (see game_env). There the game's exit
# includes the leak checker's scan of the heap, which takes over a second on a loaded machine:
# a limit on how soon the game ends holds in the ordinary build, and is only a hang's there.
SANITIZED = bool(os.environ.get("TROVENZA_E2E_PRELOAD"))
SANITIZED_EXIT_LIMIT_S = 10.0
MOVES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demos", "moves.rec")


class Failure(Exception):
    pass


def log(text):
    print(text, flush=True)


def run(args, timeout=10.0, check=True):
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
    return result


# --- The window -------------------------------------------------------------------------

# A game's first window may take this long: under the sanitizers, beside a dozen other tests,
# one took more than 20 s to start.
WINDOW_APPEARS_S = 45.0


def find_window(title_prefix, deadline):
    """The id of the first window whose name starts with title_prefix, waiting until deadline,
    and at least WINDOW_APPEARS_S."""
    deadline = max(deadline, time.monotonic() + WINDOW_APPEARS_S)
    while time.monotonic() < deadline:
        found = run(["xdotool", "search", "--name", "^" + title_prefix], check=False)
        ids = found.stdout.split()
        if ids:
            return ids[0]
        time.sleep(0.2)
    raise Failure(f"no window titled '{title_prefix}...' appeared")


def window_name(window):
    return run(["xdotool", "getwindowname", window], check=False).stdout.strip()


def press(key, hold_s=0.1):
    # Held a moment, as a player would (the Windows build's snapshot misses a shorter tap).
    run(["xdotool", "keydown", key])
    time.sleep(hold_s)
    run(["xdotool", "keyup", key])


def request_close(window):
    """What the window manager sends for the close button: WM_DELETE_WINDOW."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("data", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    if not display:
        raise Failure("cannot open the X display")
    try:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        if not x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event)):
            raise Failure("XSendEvent failed")
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


# --- Screenshots ------------------------------------------------------------------------

class XImage(ctypes.Structure):
    """The head of Xlib's XImage, as far as the pixels."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def screenshot(path=None, bottom_rows=None):
    """The screen, or its bottom rows, as (width, height, rgb bytes), read straight from the X
    server: an external grabber can take seconds on a loaded machine, longer than the moment
    it should catch. With a path, a PNG copy is kept to look at."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise Failure("cannot open the X display")
    try:
        width, height = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
        top = height - bottom_rows if bottom_rows else 0
        height -= top
        image = x11.XGetImage(display, x11.XDefaultRootWindow(display), 0, top, width, height,
                              0xFFFFFFFF, 2)  # all planes, ZPixmap
        if not image:
            raise Failure("XGetImage failed")
        head = image.contents
        if head.bits_per_pixel != 32 or head.byte_order != 0:
            raise Failure(f"unexpected screen format: {head.bits_per_pixel} bits, order {head.byte_order}")
        stride = head.bytes_per_line
        bgrx = ctypes.string_at(head.data, stride * height)
        x11.XFree(head.data)
        x11.XFree(image)
    finally:
        x11.XCloseDisplay(display)
    rows = b"".join(bgrx[y * stride: y * stride + width * 4] for y in range(height))
    rgb = bytearray(width * height * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = rows[2::4], rows[1::4], rows[0::4]
    if path:
        write_png(path + ".png", width, height, bytes(rgb))
    return width, height, bytes(rgb)


def write_png(path, width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def changed_columns(a, b, top, bottom):
    """Columns in which rows top..bottom-1 differ between two screenshots."""
    width = a[0]
    columns = set()
    for y in range(top, bottom):
        row = y * width * 3
        for x in range(width):
            i = row + x * 3
            if abs(a[2][i] - b[2][i]) + abs(a[2][i + 1] - b[2][i + 1]) + abs(a[2][i + 2] - b[2][i + 2]) > 48:
                columns.add(x)
    return columns


BAND = 100  # the rows along the bottom where the player moves


def moved_right(s0, s1, s2):
    """Whether what moved along the bottom 100 rows went right, from three screenshots taken
    while it moved: what changed only between the first two is where it was, what changed only
    between the last two is where it went."""
    top, bottom = s0[1] - BAND, s0[1]
    early = changed_columns(s0, s1, top, bottom)
    late = changed_columns(s1, s2, top, bottom)
    was, went = early - late, late - early
    if not was or not went:
        log(f"  bottom band: {len(early)} columns changed, then {len(late)}")
        return False
    was_at, went_to = sum(was) / len(was), sum(went) / len(went)
    log(f"  the player went from about x = {was_at:.0f} to x = {went_to:.0f}")
    return went_to > was_at + 30


# --- Sound ------------------------------------------------------------------------------

def write_shot_sound(path):
    """A WAV in the device's own format (44100 Hz, 16-bit stereo), so that it reaches the
    captured output byte for byte; a sawtooth nothing else in the game sounds like."""
    frames = 44100 // 4
    samples = b"".join(struct.pack("<hh", v, v) for v in ((i * 97) % 16000 - 8000 for i in range(frames)))
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(samples), b"WAVE", b"fmt ", 16, 1, 2,
                         44100, 44100 * 4, 4, 16, b"data", len(samples))
    with open(path, "wb") as f:
        f.write(header + samples)
    return samples


# --- The game ---------------------------------------------------------------------------

class Game:
    def __init__(self, binary, cwd, env, name, args=()):
        self.name = name
        self.stderr_path = os.path.join(cwd, "stderr.txt")
        self.stderr = open(self.stderr_path, "w")
        self.stderr_text = None
        self.started = time.monotonic()
        self.process = subprocess.Popen([binary, *args], cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr)

    def age(self):
        return time.monotonic() - self.started

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{self.name}: the game did not end within {timeout} s")

    def stop(self):
        """Ends the game if it still runs, shows its stderr (once) and returns it."""
        if self.stderr_text is not None:
            return self.stderr_text
        if self.running():
            self.process.kill()
            self.process.wait(timeout=10)
        self.stderr.close()
        with open(self.stderr_path) as f:
            text = f.read().strip()
        if text:
            log(f"  {self.name} stderr:\n    " + text.replace("\n", "\n    "))
        self.stderr_text = text
        return text


def escape_until_exit(game):
    """Holds Escape until the game ends and returns its status. Held, not tapped: a tap can
    fall between two reads of the keyboard, a third of a second apart on a loaded machine.
    Let go and held again every few seconds: an options screen just closed by an Escape waits
    for that one to be let go, which a release and a press within one read never show it."""
    deadline = time.monotonic() + STEP_TIMEOUT_S
    while True:
        run(["xdotool", "keydown", "Escape"])
        try:
            game.process.wait(timeout=min(4.0, max(0.1, deadline - time.monotonic())))
            return game.process.returncode
        except subprocess.TimeoutExpired:
            if time.monotonic() >= deadline:
                raise Failure(f"{game.name}: the game did not end within {STEP_TIMEOUT_S} s of Escape")
        finally:
            run(["xdotool", "keyup", "Escape"], check=False)
        time.sleep(0.5)


# Each game started by a test gets a settings folder of its own, empty: what one run's M or
# Alt+Enter writes must not change the next run, nor the settings of the user running the tests.
_settings_root = None


def fresh_config_home():
    global _settings_root
    if _settings_root is None:
        _settings_root = tempfile.TemporaryDirectory(prefix="trovenza_config_")
    return tempfile.mkdtemp(dir=_settings_root.name)


def game_env(extra):
    env = dict(os.environ)
    env.update({"SDL_VIDEODRIVER": "x11", "TROVENZA_NO_DIALOGS": "1", "XDG_CONFIG_HOME": fresh_config_home()})
    # In a sanitized build the game is leak-checked at exit. Mesa's software GL driver leaks a
    # few blocks when a context is destroyed and is unloaded when the X display closes, which
    # would leave stacks that name no module; the preloaded shim makes dlclose a no-op, so the
    # driver stays loaded and .ci/lsan.supp suppresses its leaks by name. A preloaded library
    # comes before the sanitizer's runtime, which must then be told not to insist on being first.
    # The driver's thread-local blocks are not followed either: for blocks it did not allocate
    # itself, this compiler's leak checker guesses their bounds from the bytes before them, and
    # about one run in twenty its exit scan read a guessed range near address zero and crashed
    # ("Tracer caught signal 11"). Those blocks hold only the driver's own pointers.
    preload = os.environ.get("TROVENZA_E2E_PRELOAD")
    if preload:
        env["LD_PRELOAD"] = preload
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0:intercept_tls_get_addr=0"
    # The game speaks the locale's language: without one it is the game as it always was,
    # whatever the machine running the tests is set to. A test that wants one gives LANG.
    for variable in ("LC_ALL", "LC_MESSAGES", "LANG"):
        env.pop(variable, None)
    env.update(extra)
    return env


def check_sanitizer_report(name, text):
    """In a sanitized build any address or undefined-behaviour error fails the run."""
    if "runtime error:" in text or "ERROR: AddressSanitizer" in text or "ERROR: LeakSanitizer" in text:
        raise Failure(f"{name}: sanitizer error (stderr above)")


def fast_replay(binary, folder, recording, options=()):
    """recording played with --play --fast in the game, started in folder with options: its
    exit status, and the world it dumped at the end (None where it failed)."""
    dump = os.path.join(folder, "fast.world.json")
    game = Game(binary, folder, game_env({"SDL_AUDIODRIVER": "dummy"}), "replay --fast",
                ["--skip-intro", *options, f"--play={recording}", "--fast", f"--dump-world={dump}"])
    try:
        status = game.wait_exit(STEP_TIMEOUT_S + 60)
        check_sanitizer_report(game.name, game.stop())
    finally:
        game.stop()
    if status != 0:
        return status, None
    with open(dump, "rb") as f:
        return status, f.read()


def close_during_intro(binary, out, work):
    log("run 1: close the window during the intro")
    game = Game(binary, work, game_env({}), "run 1")
    try:
        window = find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        log(f"  title: {window_name(window)}")
        screenshot(os.path.join(out, "intro"))
        if game.age() > INTRO_S - 5:
            raise Failure("too slow to close the window while the intro was still on")
        request_close(window)
        status = game.wait_exit(STEP_TIMEOUT_S)
        if status != 0:
            raise Failure(f"closing the window ended the game with status {status}")
        log("  closed during the intro: status 0")
        check_sanitizer_report(game.name, game.stop())
    finally:
        game.stop()


def lay_out_data(game_folder, work):
    """The game's data, but with a shot sound of our own to listen for."""
    for name in ("Niveles", "Mascaras"):
        if os.path.isdir(os.path.join(game_folder, name)):
            os.symlink(os.path.join(game_folder, name), os.path.join(work, name))
    pictures = os.path.join(work, "Zelvorantes")
    os.mkdir(pictures)
    theirs = os.path.join(game_folder, "Zelvorantes")
    if os.path.isdir(theirs):
        for name in os.listdir(theirs):
            if name != "fx38.wav":
                os.symlink(os.path.join(theirs, name), os.path.join(pictures, name))
    return write_shot_sound(os.path.join(pictures, "fx38.wav"))


def play_after_intro(binary, sim, out, work):
    log("run 2: the intro, then a kept recording played in real time")
    shot_samples = lay_out_data(os.path.dirname(binary), work)
    capture = os.path.join(work, "audio.raw")
    dump = os.path.join(work, "world.json")
    # The recording taps Space twice, then holds Right and Left in turns of 3 s for 25 s: the
    # same play on every run, so no plasma can race the keys of the test.
    game = Game(binary, work, game_env({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": capture}), "run 2",
                ["--play=" + MOVES, "--dump-world=" + dump])
    try:
        window = find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        # The title changes at the first frame, just after the intro's clock started.
        intro_started = game.age()

        time.sleep(max(0.0, 3.0 - game.age()))
        press("Escape", 0.3)
        time.sleep(1.0)
        if not game.running():
            raise Failure("Escape during the intro ended the game")
        log("  Escape during the intro: ignored")

        # The replay starts when the intro ends, some time after the window appeared (start-up
        # may be slow): look until the player is seen going right, which only Right does.
        time.sleep(max(0.0, intro_started + INTRO_S - game.age()))
        log(f"  {game.age():.1f} s in, title {window_name(window)}")
        for attempt in range(12):
            if not game.running():
                raise Failure(f"the replay ended early, status {game.process.returncode}")
            s0 = screenshot(os.path.join(out, "play0"), BAND)
            time.sleep(0.4)
            s1 = screenshot(os.path.join(out, "play1"), BAND)
            time.sleep(0.4)
            s2 = screenshot(os.path.join(out, "play2"), BAND)
            if moved_right(s0, s1, s2):
                log("  Right: the player moved right")
                break
        else:
            raise Failure("the player was not seen moving right while the recording held Right")

        # Escape on the real keyboard still ends a replay, before the recording's end.
        log(f"  title in play: {window_name(window)}")
        status = escape_until_exit(game)
        if status != 0:
            raise Failure(f"Escape ended the game with status {status}")
        check_sanitizer_report(game.name, game.stop())
    finally:
        game.stop()

    with open(dump, "rb") as f:
        world = f.read()
    updates = int(world.split(b",")[0].split(b":")[1])
    with open(MOVES) as f:
        recorded = sum(1 for line in f if line.strip() and not line.startswith("#"))
    if not 0 < updates < recorded:
        raise Failure(f"Escape did not end the replay: {updates} of {recorded} updates ran")
    log(f"  Escape after {updates} of {recorded} recorded updates: status 0")
    # In real time, as fast, the world after those updates is the simulator's.
    steps = "".join(line + "\n" for line in steps_of(MOVES)[:updates])
    result = subprocess.run([sim, "-"], cwd=os.path.dirname(binary), input=steps.encode(),
                            capture_output=True, timeout=60)
    if result.stdout.splitlines(keepends=True)[-1] != world:
        raise Failure(f"the replay ended elsewhere than the simulator:\n  {world!r}\n  {result.stdout[-300:]!r}")
    log("  the world at Escape is the simulator's after as many updates")

    with open(capture, "rb") as f:
        if shot_samples[:4096] not in f.read():
            raise Failure("the recorded Space was not heard")
    log("  Space: the shot's sound was played")


def steps_of(path):
    with open(path) as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


def game_and_out(args, tools=()):
    """The start of a script's run inside its X server: the game's path and the --out folder's,
    both absolute, the folder made; a Failure where one of tools is missing."""
    binary = os.path.abspath(args.game)
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for tool in tools:
        if shutil.which(tool) is None:
            raise Failure(f"{tool} is missing (scripts/install-deps.sh test installs it)")
    return binary, out


@contextlib.contextmanager
def run_folders(args, name, tools=()):
    """game_and_out, and a work folder of the run's own (trovenza_NAME_...), removed after it:
    with run_folders(args, "remap", ("xdotool",)) as (binary, out, work)."""
    binary, out = game_and_out(args, tools)
    with tempfile.TemporaryDirectory(prefix=f"trovenza_{name}_") as work:
        yield binary, out, work


def inside_xvfb(args):
    with run_folders(args, "e2e", ("xdotool",)) as (binary, out, work):
        os.mkdir(os.path.join(work, "empty"))
        os.mkdir(os.path.join(work, "data"))
        close_during_intro(binary, out, os.path.join(work, "empty"))
        play_after_intro(binary, os.path.abspath(args.sim), out, os.path.join(work, "data"))
    log(f"screenshots in {out}")


def start_xvfb(argv, script=__file__, timeout=240, xvfb_args=XVFB_ARGS):
    """Re-runs the script (or another that uses this one) under xvfb-run on a free display.
    Two servers started at the same moment can pick the same display; the loser's xvfb-run
    fails, and we try again."""
    if shutil.which("xvfb-run") is None:
        print("xvfb-run is missing (scripts/install-deps.sh test installs it)", file=sys.stderr)
        return 1
    command = ["xvfb-run", "-a", "-s", xvfb_args, sys.executable, os.path.abspath(script), "--inside"] + argv
    for attempt in range(4):
        result = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
        sys.stdout.write(result.stdout)
        sys.stderr.write(result.stderr)
        if "Xvfb failed to start" not in result.stderr:
            return result.returncode
        time.sleep(random.uniform(0.5, 2.0))
    return 1


def script_main(script, inside, options=("--out",), timeout=240, more_options=None, xvfb_args=XVFB_ARGS):
    """The entry of an end-to-end script: started by ctest it re-runs itself under its own X
    server; inside that, it runs inside(args) and turns a failure into exit status 1. Each of
    options is a required --name VALUE besides --game; more_options(parser) adds others."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    for option in options:
        parser.add_argument(option, required=True)
    if more_options:
        more_options(parser)
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    args, _ = parser.parse_known_args()
    if not args.inside:
        return start_xvfb(sys.argv[1:], script, timeout, xvfb_args)
    try:
        inside(args)
    except (Failure, subprocess.TimeoutExpired) as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    return 0


def main():
    return script_main(__file__, inside_xvfb, ("--sim", "--out"))


if __name__ == "__main__":
    sys.exit(main())
