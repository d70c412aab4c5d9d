// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/display.h"

#include <cstdio>
#include <cstring>

#include "input/key_codes.h"
#include "platform/display_controls.h"
#include "platform/events.h"
#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "platform/window_port.h"
#include "render/frame_scaler.h"
#include "shell/language.h"
#include "shell/options.h"
#include "shell/settings.h"
#include "shell/startup_times.h"

namespace {

// Unless the display is switched to 800 x 600, or the platform scales the frame itself, the
// frame is drawn into a target of its own and shown scaled on whatever the drawable is.
FrameScaler frameScaler;
bool scaled = false;
// The window was made on a display switched to 800 x 600: its full screen is that one.
bool switched = false;
// The window size last kept, so that a size given again is not written again.
int keptWidth = 0;
int keptHeight = 0;
bool displayKeyWasDown = false;
// Alt in the last snapshot: xdotool's and a quick hand's Alt+Enter can reach a frame as Alt
// alone, then Enter tapped with Alt already let go within one batch of events.
bool altWasDown = false;

bool modeSwitchChosen() { return g_options.display == DisplayMode::ModeSwitch; }

WindowKind fullscreenKind() { return switched ? WindowKind::SwitchedMode : WindowKind::ScaledFullscreen; }

// A size the player gave the window is kept for the next run (--window-size).
void keepPlayerWindowSize() {
    int w = 0;
    int h = 0;
    if (!takePlayerWindowSize(w, h) || (w == keptWidth && h == keptHeight)) return;
    keptWidth = w;
    keptHeight = h;
    windowSizeChanged(w, h);
}

// A switched display kept in the settings file, on a display without the mode: said once,
// and the run is a scaled full screen's. The file keeps its line: the same display may have
// the mode another day. Given on the command line, the switch is refused as it always was.
void startScaledInstead() {
    showMessageBox(nullptr, shellText(ShellText::ModeSwitchMissing), "Trovenza", BOX_OK | BOX_ICON_INFORMATION);
    g_options.display = DisplayMode::Desktop;
    switched = false;
}

}  // namespace

// Scaled, full screen is the desktop's own resolution; --mode-switch alone switches the
// display. The window takes the size the player last gave it; the frame stays w x h.
bool GLWindow::create(const char* name, int w, int h, uint8_t bits, bool fullscreenFlag) {
    // The name is both class name and title; a longer one is cut to the buffer.
    std::strncpy(className, name != nullptr ? name : "", sizeof className - 1);
    className[sizeof className - 1] = '\0';
    width = w;
    height = h;
    fullscreen = fullscreenFlag;
    const WindowAbilities abilities = windowAbilities();
    switched = modeSwitchChosen();
    if (switched && g_options.displayKept && !abilities.offersSwitchedMode) startScaledInstead();
    scaled = !switched && !abilities.drawsStraight;
    // A size kept for a larger screen would leave part of the window off this one. The size
    // shrunk is not kept: the same file may open on the larger screen again.
    int windowedWidth = g_options.windowWidth;
    int windowedHeight = g_options.windowHeight;
    int usableWidth = 0;
    int usableHeight = 0;
    if (usableWindowArea(usableWidth, usableHeight)) {
        if (windowedWidth > usableWidth) windowedWidth = usableWidth;
        if (windowedHeight > usableHeight) windowedHeight = usableHeight;
    }
    keptWidth = windowedWidth;
    keptHeight = windowedHeight;

    if (!openWindow(fullscreen ? fullscreenKind() : WindowKind::Windowed, windowedWidth, windowedHeight, bits)) {
        return false;
    }
    noteStartupTime("window");
    // The display's refresh is waited for unless --vsync=off: the driver's own default varies.
    setVsync(g_options.vsync);

    // A context that can hold no frame target draws straight into the window, stretched.
    if (scaled && !frameScaler.start(glEntryPoint)) {
        std::fprintf(stderr, "trovenza: the picture cannot be scaled here; drawn straight to the window\n");
        scaled = false;
    }
    showWindow();
    resize(w, h);  // scaled, this is the frame's own viewport for good
    if (scaled) {
        frameScaler.beginFrame();
    } else if (!switched && !abilities.drawsStraight) {
        followDrawable(true);  // no target: the picture stretched over the window instead
    }
    noteStartupTime("context");
    return true;
}

bool GLWindow::swapBuffers() {
    keepPlayerWindowSize();
    if (scaled) {
        int w = 0;
        int h = 0;
        drawableSize(w, h);
        frameScaler.setScaling(g_options.scaling);  // read each frame: the player may change it in play
        frameScaler.present(w, h);
    }
    const bool swapped = presentFrame();
    static bool firstFrame = true;
    if (firstFrame) {
        firstFrame = false;
        noteStartupTime("frame");
    }
    if (scaled) frameScaler.beginFrame();
    return swapped;
}

// The target goes while its context is still current; the platform releases the rest in
// its own order. The quit request is posted whatever was made.
void GLWindow::kill() {
    if (window != nullptr) keepPlayerWindowSize();
    if (renderContext != nullptr) frameScaler.stop();
    followDrawable(false);
    closeWindow();
    postQuit(0);
}

bool displaySwitchable() {
    const WindowAbilities abilities = windowAbilities();
    return abilities.changesKind && (!modeSwitchChosen() || abilities.leavesSwitchedMode);
}

// Between a window and full screen, the context and everything in it kept; the change is
// kept for the next run.
void toggleFullscreen() {
    if (g_window == nullptr || g_window->window == nullptr) return;
    const bool toFullscreen = !g_window->fullscreen;
    if (!changeWindowKind(toFullscreen ? fullscreenKind() : WindowKind::Windowed)) return;
    g_window->fullscreen = toFullscreen;
    displayChanged(toFullscreen);
}

void setVsync(bool on) { setSwapInterval(on ? 1 : 0); }

bool altGoesWithEnter(const uint8_t keys[256]) {
    return altWasDown || keyDownIn(keys, DIK_LMENU) || keyDownIn(keys, DIK_RMENU);
}

void displayKeys(const uint8_t keys[256]) {
    const bool alt = altGoesWithEnter(keys);
    altWasDown = keyDownIn(keys, DIK_LMENU) || keyDownIn(keys, DIK_RMENU);
    const bool down = keyDownIn(keys, DIK_F11) || (alt && keyDownIn(keys, DIK_RETURN));
    const bool pressed = down && !displayKeyWasDown;
    displayKeyWasDown = down;
    if (!pressed || !windowAbilities().readsDisplayKeys || !displaySwitchable()) return;
    toggleFullscreen();
}

void resetDisplayState() {
    displayKeyWasDown = false;
    altWasDown = false;
    keptWidth = 0;
    keptHeight = 0;
}
