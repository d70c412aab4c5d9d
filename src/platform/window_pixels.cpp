// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pixels, read from the back buffer by the desktop backends' swap.
#include <GL/gl.h>

#include <cstring>
#include <utility>

#include "platform/window_pixels.h"

namespace {

bool asked = false;
bool read = false;
WindowPixels captured;

}  // namespace

void askForWindowPixels() { asked = true; }

void forgetWindowPixels() {
    asked = false;
    read = false;
    captured = WindowPixels{};
}

bool takeWindowPixels(WindowPixels& pixels) {
    if (!read) return false;
    pixels = std::move(captured);
    captured = WindowPixels{};
    read = false;
    return true;
}

void readWindowPixelsIfAsked(int width, int height) {
    if (!asked) return;
    asked = false;
    WindowPixels pixels;
    if (width > 0 && height > 0) {
        pixels.width = width;
        pixels.height = height;
        const size_t row = static_cast<size_t>(width) * 3;
        pixels.rgb.resize(row * static_cast<size_t>(height));
        // The bytes kept as they are, rows packed; OpenGL gives the bottom row first. The
        // read buffer is the context's own: the back buffer of a double-buffered window.
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
        }  // what the frame left is no fault of the read
        GLint alignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            uint8_t* a = pixels.rgb.data() + row * static_cast<size_t>(top);
            uint8_t* b = pixels.rgb.data() + row * static_cast<size_t>(bottom);
            for (size_t i = 0; i < row; ++i) std::swap(a[i], b[i]);
        }
        if (glGetError() != GL_NO_ERROR) pixels = WindowPixels{};
    }
    captured = std::move(pixels);
    read = captured.width > 0;
}
