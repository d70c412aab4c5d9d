#include "shell/bitmap_text.h"

#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/font.h"
#include "shell/gl_window.h"

uint32_t fontBase = 0;

void buildFont() {
    fontBase = glGenLists(96);
    buildGlyphLists(g_window->deviceContext, fontBase);
}

void printText(const char* format, ...) {
    if (format == nullptr) return;
    // Bounded: a text longer than 255 characters is cut, never written past the buffer.
    char text[256] = "";
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);

    glPushAttrib(GL_LIST_BIT);
    glListBase(fontBase - 32);  // byte value c calls list fontBase - 32 + c
    glCallLists(static_cast<GLsizei>(std::strlen(text)), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}
