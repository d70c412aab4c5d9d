// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window with its OpenGL context and fixed 800 x 600 projection.
// The platform layer implements the operations; the game only reads width and height.
#pragma once

#include <cstdint>

// The frame in pixels, which is the world in units: the projection, the display's switched
// mode, the scaled frame's target and the window at its start. The rules keep the same size
// as FIELD_WIDTH x FIELD_HEIGHT (game/world.h), as they may not see the window.
constexpr int FRAME_WIDTH = 800;
constexpr int FRAME_HEIGHT = 600;

class GLWindow {
public:
    GLWindow() = default;

    // bits is the colour depth asked of the Windows pixel format; the other backends take
    // the depth their context gives.
    bool create(const char* name, int width, int height, uint8_t bits, bool fullscreenFlag);
    void kill();
    bool swapBuffers();
    void resize(int width, int height);
    // Switches the display to 800 x 600. A refused mode posts the quit request with
    // SETUP_FAILED_EXIT_CODE, so that the run ends before its first frame, as a failure.
    void enterFullscreen();

    // Platform handles, null until created and after kill.
    void* instance = nullptr;
    void* window = nullptr;
    void* renderContext = nullptr;
    void* deviceContext = nullptr;
    bool fullscreen = false;
    char className[256] = {};
    int32_t height = 0;
    int32_t width = 0;
};

// The exit code of a run that ends because the window or its display mode could not be set up.
constexpr int SETUP_FAILED_EXIT_CODE = 1;

extern GLWindow* g_window;
