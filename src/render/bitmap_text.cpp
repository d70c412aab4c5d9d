// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/bitmap_text.h"

#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/font.h"
#include "platform/gl_window.h"

uint32_t fontBase = 0;

void buildFont() {
    fontBase = glGenLists(96);
    buildGlyphs(g_window->deviceContext, fontBase);
}

void printText(const char* format, ...) {
    if (format == nullptr) return;
    // Bounded: a text longer than 255 characters is cut, never written past the buffer.
    char text[256] = "";
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);

    printGlyphs(fontBase, text, std::strlen(text));
}
