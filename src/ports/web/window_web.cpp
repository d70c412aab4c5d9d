// SPDX-License-Identifier: GPL-3.0-or-later
// The game window in the browser: the page's canvas, 800 x 600, with a WebGL context that the
// layer's own OpenGL 1.1 (gl_state_web.cpp) draws into. The page scales the canvas to fit its
// window, keeping 4:3, so the frame is drawn as it is on a display switched to 800 x 600.
#include <GL/gl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/display_controls.h"
#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "ports/web/gl_batch_web.h"
#include "ports/web/web_page.h"
#include "platform/window_port.h"

namespace {

// No alpha channel: the intro clears to colours with alpha 0, which must not show the page
// through. No multisampling, as on the desktop; a depth buffer for the banners' letters.
// No extensions: the layer draws with WebGL 1 alone, and each one enabled (emscripten would
// enable them all) makes the browser's GPU process translate and check more on every draw.
EM_JS(int, createCanvasContext, (int width, int height), {
    var canvas = Module.canvas;
    if (!canvas) return 0;
    canvas.width = width;
    canvas.height = height;
    var made = Browser.createContext(canvas, true, true,
        {alpha: false, depth: true, stencil: false, antialias: false, preserveDrawingBuffer: false,
         enableExtensionsByDefault: false});
    return made ? 1 : 0;
});

EM_JS(void, releaseCanvasContext, (), {
    if (Module.ctx && Module.ctx.getExtension) {
        var lose = Module.ctx.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
    }
});

// The page's full screen, which its own key handler and button change before the game runs
// and the shell's display asks for once it does.
EM_JS(int, pageInFullscreen, (), { return document.fullscreenElement ? 1 : 0; });
EM_JS(void, pageToggleFullscreen, (), {
    if (Module.trovenzaToggleFullscreen) Module.trovenzaToggleFullscreen();
});

int windowHandle;  // what the window handle points at: the page's one canvas

void windowError(const char* text, unsigned icon) { showMessageBox(nullptr, text, "ERROR", icon); }

}  // namespace

// The page scales the canvas. Alt+Enter, F11 and the page's button reach the display through
// webFullscreenAsked, from the key's or the click's own event: only that may ask the browser
// for full screen.
WindowAbilities windowAbilities() { return WindowAbilities{true, false, true, false, false}; }

bool openWindow(WindowKind, int, int, uint8_t) {
    GLWindow& w = *g_window;
    // The page decides between its window and full screen; the picture is the same.
    w.fullscreen = false;
    if (!createCanvasContext(w.width, w.height)) {
        windowError("No se puede crear un rendering context.", BOX_ICON_EXCLAMATION);
        return false;
    }
    startBatching();
    w.window = &windowHandle;
    w.deviceContext = &windowHandle;
    w.renderContext = &windowHandle;
    startFocusEvents();
    return true;
}

// The page sizes the canvas itself.
bool usableWindowArea(int&, int&) { return false; }

void showWindow() {}

// Full screen is the page's, whatever the kind: the canvas is scaled into it.
bool changeWindowKind(WindowKind) {
    pageToggleFullscreen();
    return true;
}

// Called by the page while its key or click event runs. Without the game's window (before
// the game or after it) the page changes its full screen itself.
extern "C" EMSCRIPTEN_KEEPALIVE void webFullscreenAsked() {
    if (g_window == nullptr || g_window->window == nullptr) {
        pageToggleFullscreen();
        return;
    }
    g_window->fullscreen = pageInFullscreen() != 0;  // the browser's Escape leaves it unasked
    toggleFullscreen();
}

void drawableSize(int& width, int& height) {
    width = FRAME_WIDTH;
    height = FRAME_HEIGHT;
}

void followDrawable(bool) {}

// No frame target is made here: the page scales.
void* glEntryPoint(const char*) { return nullptr; }

// The frame scaler comes with the shell's display but is never started here (the page
// scales); its texture environment, which WebGL lacks, has nothing to set.
extern "C" void glTexEnvi(GLenum, GLenum, GLint) {}

// The browser always waits for the display's refresh.
void setSwapInterval(int) {}

// The page scales the canvas: it takes the game's choice over the address's ?scaling=.
EM_JS(void, tellPageScaling, (const char* scaling), {
    if (Module.onScaling) Module.onScaling(UTF8ToString(scaling));
});
void scaleCanvasAs(const char* scaling) { tellPageScaling(scaling); }

bool takePlayerWindowSize(int&, int&) { return false; }

// The page shows the frame as large as fits; the display itself is never switched.
void GLWindow::enterFullscreen() {}

// The browser shows what was drawn once the frame's callback returns: the quads collected
// are drawn now.
bool presentFrame() {
    flushBatch();
    return true;
}

void closeWindow() {
    GLWindow& w = *g_window;
    if (w.renderContext != nullptr) {
        releaseCanvasContext();
        w.renderContext = nullptr;
    }
    w.deviceContext = nullptr;
    w.window = nullptr;
}
