// SPDX-License-Identifier: GPL-3.0-or-later
// What the shell's display (shell/display.cpp) asks of a platform's window: mechanisms only.
// Which kind of window to make, when to change it, the frame's scaling and what is kept for
// the next run are decided there, once for every platform.
#pragma once

#include <cstdint>

enum class WindowKind {
    Windowed,          // a window of the size asked, which the player may resize
    ScaledFullscreen,  // a window over the whole screen, the desktop keeping its resolution
    SwitchedMode,      // full screen with the display switched to 800 x 600
};

struct WindowAbilities {
    // The frame is drawn straight into the window, with no frame target to scale: the
    // browser's page shows its canvas as large as fits by itself, the headless window shows
    // nothing.
    bool drawsStraight;
    // Alt+Enter and F11 reach the game in its key snapshot. The browser's page reads them in
    // the key's own event instead, as only that may ask for full screen.
    bool readsDisplayKeys;
    // The window may become another kind while the game runs (the browser's page keeps its
    // own full screen).
    bool changesKind;
    // A display switched to 800 x 600 may become a window while the game runs, and back.
    bool leavesSwitchedMode;
    // The display has an 800 x 600 mode to switch to, at its own depth and refresh: asked of
    // the display each time, as a monitor may come or go.
    bool offersSwitchedMode;
};

WindowAbilities windowAbilities();

// The largest client area a window can be given on the screen it opens on (the screen less
// its panels and docks), in pixels at 100 %. False when the platform cannot say.
bool usableWindowArea(int& width, int& height);

// Makes g_window's window of the kind, with its OpenGL context current, not yet shown.
// Windowed, its client area is windowedWidth x windowedHeight (pixels at 100 %); SwitchedMode
// runs g_window->enterFullscreen first. A failure has been shown and what was made released
// (through g_window->kill): false.
bool openWindow(WindowKind kind, int windowedWidth, int windowedHeight, uint8_t bits);
// Shows the window made, in front and with the keyboard focus.
void showWindow();
// Makes the window another kind, the context and everything in it kept. False when the
// platform refused: the window is as it was.
bool changeWindowKind(WindowKind kind);
// The window's drawable, in pixels.
void drawableSize(int& width, int& height);
// From now on (true) every change of the drawable's size runs g_window->resize with it: the
// picture stretched over the window, for want of a frame target.
void followDrawable(bool on);
// An OpenGL entry point of the current context, or null.
void* glEntryPoint(const char* name);
// Once the frame is on the back buffer: the screenshot's pixels read if asked, and the swap.
// The platform's success flag.
bool presentFrame();
// 1: each swap waits for the display's refresh; 0: none does.
void setSwapInterval(int interval);
// The player chose another scaling ("smooth", "sharp" or "integer") while the game runs. A
// window with a frame target is scaled by the shell, which reads the choice at each swap:
// nothing to do. The browser's page, which scales its canvas itself, is told.
void scaleCanvasAs(const char* scaling);
// The size the player gave the window since the last call (a restored window, in pixels at
// 100 %): full screen, maximised or minimised is no size to keep. False when none.
bool takePlayerWindowSize(int& width, int& height);
// Releases the window, its context and the display's mode, each failure shown, the rest
// still released.
void closeWindow();
