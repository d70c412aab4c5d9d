// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph lists on Windows: a bold 20-pixel "Courier New" made into bitmaps by WGL.
#include <windows.h>
#include <GL/gl.h>

#include <cstddef>

#include "platform/font.h"

namespace {

constexpr int FIRST_CHAR = 32;
constexpr int CHAR_COUNT = 96;

// wglUseFontBitmapsA gives a glyph without pixels (the space) a zero-size bitmap, which some
// OpenGL drivers refuse, so that the raster position would not move: such a list is made
// again as one blank pixel that advances by the character's width.
void blankEmptyGlyphs(HDC dc, uint32_t firstList) {
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    static const GLubyte blank[4] = {0, 0, 0, 0};
    for (int c = FIRST_CHAR; c < FIRST_CHAR + CHAR_COUNT; ++c) {
        GLYPHMETRICS metrics;
        const DWORD bytes = GetGlyphOutlineA(dc, static_cast<UINT>(c), GGO_BITMAP, &metrics, 0, nullptr, &identity);
        if (bytes != 0 && bytes != GDI_ERROR) continue;
        INT advance = 0;
        if (!GetCharWidth32A(dc, static_cast<UINT>(c), static_cast<UINT>(c), &advance)) continue;
        glNewList(firstList + static_cast<uint32_t>(c - FIRST_CHAR), GL_COMPILE);
        glBitmap(1, 1, 0.0f, 0.0f, static_cast<GLfloat>(advance), 0.0f, blank);
        glEndList();
    }
}

}  // namespace

void buildGlyphs(void* deviceContext, uint32_t firstList) {
    HDC dc = static_cast<HDC>(deviceContext);
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH, "Courier New");
    HGDIOBJ previous = SelectObject(dc, font);
    wglUseFontBitmapsA(dc, FIRST_CHAR, CHAR_COUNT, firstList);
    blankEmptyGlyphs(dc, firstList);
    SelectObject(dc, previous);
    DeleteObject(font);
}

void printGlyphs(uint32_t firstList, const char* text, std::size_t length) {
    glPushAttrib(GL_LIST_BIT);
    glListBase(firstList - FIRST_CHAR);  // byte value c calls list firstList - 32 + c
    glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}
