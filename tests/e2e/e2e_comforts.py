#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The player's comforts in the real game under Xvfb.

Run one: --help, --version and bad options (on the command line or in TROVENZA_OPTIONS)
answer at once, with their exit status, without opening a window: the X display they are
given does not exist, so any attempt to open a window would end with status 1.
Run two: --skip-intro shows the red READY banner at once; in play, --volume=50 halves the
shot's samples, M silences it; P freezes the picture, dimmed, with PAUSA over it and a second P
resumes; without --pause-on-focus-loss the game runs on while another window has the focus.
Run three: with --pause-on-focus-loss, another window taking the focus freezes the game; the
focus coming back does not resume it, P does.

Screenshots are left in the --out folder. Standard library only; the X server, screenshots
and key presses come from e2e_sdl.py beside this file.
"""

import ctypes
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_sdl as e2e  # noqa: E402
from e2e_sdl import Failure, log, press  # noqa: E402

STEP_TIMEOUT_S = e2e.STEP_TIMEOUT_S
READY_TO_PLAY_S = 4.0  # with --skip-intro: READY and GO, then play


class Game(e2e.Game):
    """The game with options on its command line."""

    def __init__(self, binary, options, cwd, env, name):
        super().__init__(binary, cwd, env, name, options)


def until_it_works(what, attempt, tries=3):
    """The aliens' fire is random and the player may be hit at any moment, after which keys
    do nothing until V continues the game. Another try starts over from a fresh level 1."""
    for _ in range(tries):
        if attempt():
            log("  " + what)
            return
        log(f"  not yet ({what}); the player may have been hit: continue, reload level 1, again")
        press("v")
        time.sleep(1.6)  # the explosion lasts 1.4 s
        press("v")
        press("1")
    raise Failure("never: " + what)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Screenshots straight from the X server: ImageMagick's import takes seconds on a
    loaded machine, too slow to time the banner or to take two shots a second apart."""

    def __init__(self):
        x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise Failure("cannot open the X display")
        self.root = x11.XDefaultRootWindow(self.display)

    def grab(self, path=None):
        """(width, height, rgb bytes) of the whole screen; written as a PPM to path if given."""
        image = self.x11.XGetImage(self.display, self.root, 0, 0, 800, 600, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise Failure("XGetImage failed")
        im = image.contents
        if im.bits_per_pixel != 32 or im.bytes_per_line != im.width * 4:
            raise Failure(f"unexpected screen layout: {im.bits_per_pixel} bits, {im.bytes_per_line} per line")
        raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        width, height = im.width, im.height
        self.x11.XFree(im.data)
        self.x11.XFree(image)
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]  # BGRX
        if path is not None:
            with open(path + ".ppm", "wb") as f:
                f.write(b"P6 %d %d 255\n" % (width, height) + bytes(rgb))
        return width, height, bytes(rgb)


def pixels(shot, box, test):
    """How many pixels of box (x0, y0, x1, y1, screen rows from the top) pass test(r, g, b)."""
    width, _, data = shot
    x0, y0, x1, y1 = box
    count = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            i = (y * width + x) * 3
            if test(data[i], data[i + 1], data[i + 2]):
                count += 1
    return count


BANNER_BOX = (250, 280, 560, 320)  # the READY banner is printed at (250, 300) of the world
PAUSA_BOX = (360, 425, 440, 460)  # printed at (370, 150) of the world, over the dimmed picture


def red(r, g, b):
    return r > 200 and g < 60 and b < 60


def white(r, g, b):
    return r > 230 and g > 230 and b > 230


def keeps_moving(out, name, play_on=lambda: press("v", 0.3)):
    """Two screenshots half a second apart differ: the aliens march. A player who was hit
    sits on the still game-over picture; V (play_on) plays on."""
    for _ in range(3):
        a = screen.grab(os.path.join(out, name + "-a"))
        time.sleep(0.5)
        b = screen.grab(os.path.join(out, name + "-b"))
        if a[2] != b[2]:
            return True
        log("  the picture stood still; the player may have been hit: V and again")
        time.sleep(1.6)
        play_on()
    return False


def paused(out, name, plain, what):
    """Waits for PAUSA over the picture (whiter below the middle than plain, a shot of the game
    running), then checks that the picture stands still for a second."""
    deadline = time.monotonic() + STEP_TIMEOUT_S
    while True:
        shot = screen.grab()
        lit = pixels(shot, PAUSA_BOX, white) - pixels(plain, PAUSA_BOX, white)
        if lit >= 30:
            break
        if time.monotonic() > deadline:
            screen.grab(os.path.join(out, name))
            raise Failure(f"{what}: no PAUSA below the middle")
        time.sleep(0.1)
    a = screen.grab(os.path.join(out, name + "-a"))
    time.sleep(1.0)
    b = screen.grab(os.path.join(out, name + "-b"))
    if a[2] != b[2]:
        raise Failure(f"{what}: PAUSA shown, but the picture kept changing")
    log(f"  {what}: PAUSA, and the picture stood still for a second")


def another_window():
    """A second X client's window, given the focus: its process and its window."""
    other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "another window"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = e2e.find_window("xmessage", time.monotonic() + STEP_TIMEOUT_S)
    e2e.run(["xdotool", "windowfocus", "--sync", window])
    return other, window


def focus(window):
    e2e.run(["xdotool", "windowfocus", "--sync", window])


def run_one_answers_without_window(binary, work):
    log("run 1: options answered without a window")
    env = e2e.game_env({"DISPLAY": ":9999", "SDL_VIDEODRIVER": "x11"})
    cases = [
        # (options, TROVENZA_OPTIONS, status, stdout has, stderr has)
        (["--help"], None, 0, "--pause-on-focus-loss", ""),
        (["--version"], None, 0, "Trovenza ", ""),
        (["--volume=101"], None, 2, "", "--volume"),
        (["--skip-intro", "--bogus"], None, 2, "", "'--bogus'"),
        ([], "--window --nope", 2, "", "'--nope'"),
        (["--help"], "--nope", 2, "", "'--nope'"),  # the environment is read first
    ]
    for options, environment, status, out_has, err_has in cases:
        case_env = dict(env)
        if environment is not None:
            case_env["TROVENZA_OPTIONS"] = environment
        started = time.monotonic()
        result = subprocess.run([binary] + options, cwd=work, env=case_env, capture_output=True, text=True,
                                timeout=STEP_TIMEOUT_S)
        what = f"{' '.join(options)} (TROVENZA_OPTIONS={environment})"
        if result.returncode != status or out_has not in result.stdout or err_has not in result.stderr:
            raise Failure(f"{what}: status {result.returncode}, stdout {result.stdout[:200]!r}, "
                          f"stderr {result.stderr[:300]!r}")
        if status == 2 and len(result.stderr.strip().splitlines()) != 2:
            raise Failure(f"{what}: expected one line and the hint, got {result.stderr!r}")
        log(f"  {what}: status {status} in {time.monotonic() - started:.2f} s")


def run_two_skip_sound_pause(binary, out, work):
    log("run 2: --skip-intro --volume=50, then M, P and another window")
    shot_samples = e2e.lay_out_data(os.path.dirname(binary), work)
    capture = os.path.join(work, "audio.raw")
    env = e2e.game_env({"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": capture})
    game = Game(binary, ["--skip-intro", "--volume=50"], work, env, "run 2")
    try:
        window = e2e.find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        shown = time.monotonic()
        ready = None
        while time.monotonic() - shown < STEP_TIMEOUT_S and ready is None:
            shot = screen.grab()
            if pixels(shot, BANNER_BOX, red) > 50:
                ready = time.monotonic() - shown
        if ready is None:
            raise Failure("--skip-intro: no READY banner")
        screen.grab(os.path.join(out, "skip-ready"))
        log(f"  READY {ready:.2f} s after the window appeared ({game.age():.2f} s after start)")
        # READY and GO last four seconds from the first frame; later, red there would be
        # an alien's eyes.
        if ready > READY_TO_PLAY_S:
            raise Failure("--skip-intro: no READY banner in the first frames")

        time.sleep(max(0.0, READY_TO_PLAY_S + 1.0 - (time.monotonic() - shown)))

        # The shot at half volume: every sample halved, rounded toward zero.
        halved = b"".join(int(v * 64 / 128).to_bytes(2, "little", signed=True)
                          for v in (int.from_bytes(shot_samples[i:i + 2], "little", signed=True)
                                    for i in range(0, 8192, 2)))

        def heard(needle):
            before = os.path.getsize(capture)
            press("space", 0.3)
            time.sleep(1.5)
            with open(capture, "rb") as f:
                f.seek(before)
                return needle in f.read()

        until_it_works("--volume=50: the shot was heard at half its level", lambda: heard(halved))
        press("m", 0.3)
        if heard(halved[:1024]):
            raise Failure("M: the shot was still heard")
        log("  M: the shot was not heard")
        press("m", 0.3)

        if not keeps_moving(out, "before-pause"):
            raise Failure("the game did not run before the pause")
        plain = screen.grab(os.path.join(out, "before-pause"))
        press("p", 0.3)
        paused(out, "paused", plain, "P")
        press("p", 0.3)
        if not keeps_moving(out, "resumed"):
            raise Failure("second P: the game did not resume")
        log("  second P: the game runs again")

        other, other_window = another_window()

        def play_on_unfocused():
            # The keys reach the game only while it has the focus: V, then away again.
            focus(window)
            press("v", 0.3)
            focus(other_window)

        try:
            if not keeps_moving(out, "unfocused", play_on_unfocused):
                raise Failure("without --pause-on-focus-loss the game stopped with the focus")
            log("  another window has the focus: the game runs on")
        finally:
            other.kill()
            other.wait(timeout=10)
        focus(window)

        press("Escape", 0.3)
        if game.wait_exit(STEP_TIMEOUT_S) != 0:
            raise Failure("Escape: nonzero status")
        e2e.check_sanitizer_report(game.name, game.stop())
    finally:
        game.stop()


def run_three_pause_on_focus_loss(binary, out, work):
    log("run 3: --pause-on-focus-loss")
    env = e2e.game_env({"SDL_AUDIODRIVER": "dummy"})
    game = Game(binary, ["--skip-intro", "--pause-on-focus-loss", "--mute"], work, env, "run 3")
    try:
        window = e2e.find_window("FPS: ", time.monotonic() + STEP_TIMEOUT_S)
        time.sleep(READY_TO_PLAY_S + 1.0)
        if not keeps_moving(out, "focus-before"):
            raise Failure("the game did not run")
        plain = screen.grab(os.path.join(out, "focus-plain"))
        other, _ = another_window()
        try:
            paused(out, "focus-lost", plain, "another window took the focus")
        finally:
            other.kill()
            other.wait(timeout=10)
        focus(window)
        time.sleep(0.3)
        paused(out, "focus-back", plain, "the focus came back")
        press("p", 0.3)
        if not keeps_moving(out, "focus-resumed"):
            raise Failure("P did not resume after the focus came back")
        log("  P resumes")
        press("Escape", 0.3)
        if game.wait_exit(STEP_TIMEOUT_S) != 0:
            raise Failure("Escape: nonzero status")
        e2e.check_sanitizer_report(game.name, game.stop())
    finally:
        game.stop()


screen = None


def inside_xvfb(args):
    global screen
    screen = Screen()
    with e2e.run_folders(args, "comforts", ("xdotool", "import", "xmessage")) as (binary, out, work):
        for name in ("one", "two", "three"):
            os.mkdir(os.path.join(work, name))
        run_one_answers_without_window(binary, os.path.join(work, "one"))
        run_two_skip_sound_pause(binary, out, os.path.join(work, "two"))
        run_three_pause_on_focus_loss(binary, out, os.path.join(work, "three"))
    log(f"screenshots in {out}")


def main():
    return e2e.script_main(__file__, inside_xvfb)


if __name__ == "__main__":
    sys.exit(main())
