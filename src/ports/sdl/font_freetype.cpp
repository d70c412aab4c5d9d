// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen glyphs on Linux: fontconfig finds the font asked for by name ("Courier New",
// bold; Debian answers with its metric twin, Liberation Mono Bold) and FreeType renders
// each character as a one-bit bitmap at an em of 20 pixels, the character height a
// Windows font of height -20 has. Fontconfig's start-up (its configuration and every font
// folder's cache) is most of that work, so the program looks the font up on a thread of
// its own while the window is made (startFindingFont).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/font.h"
#include "ports/sdl/font_match.h"

// The lookup started by startFindingFont, taken by the next buildGlyphs.
static struct FontFinder {
    std::thread thread;
    std::string path;
    int index = 0;
    bool found = false;
    ~FontFinder() {
        if (thread.joinable()) thread.join();
    }
} finder;

void startFindingFont() {
    if (finder.thread.joinable()) return;
    try {
        finder.thread = std::thread([] { finder.found = findGameFont(finder.path, finder.index); });
    } catch (const std::system_error&) {
        // no thread: buildGlyphs looks the font up itself
    }
}

// The font's file, from the lookup under way, or looked up now.
static bool fontFile(std::string& path, int& index) {
    if (!finder.thread.joinable()) return findGameFont(path, index);
    finder.thread.join();
    path.swap(finder.path);
    index = finder.index;
    return finder.found;
}

// One glyph as glBitmap's arguments. FreeType gives rows top first; glBitmap wants them
// bottom first, each row padded to 4 bytes, the unpack alignment printGlyphs draws them with.
struct Glyph {
    bool made = false;
    GLsizei width = 0, height = 0;
    float xorig = 0.0f, yorig = 0.0f, advance = 0.0f;
    std::vector<GLubyte> rows;
};
static Glyph glyphs[CHAR_COUNT];

static Glyph makeGlyph(const FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    glyph.made = true;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        // Mesa ignores a glBitmap of zero size, advance and all: draw one blank pixel.
        glyph.width = glyph.height = 1;
        glyph.rows.assign(4, 0);
        return glyph;
    }
    const unsigned rowBytes = (bitmap.width + 7) / 8;
    const unsigned stride = (rowBytes + 3) / 4 * 4;
    glyph.rows.assign(static_cast<std::size_t>(stride) * bitmap.rows, 0);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        std::copy(source, source + rowBytes, glyph.rows.begin() + static_cast<long>(stride) * (bitmap.rows - 1 - row));
    }
    glyph.width = static_cast<GLsizei>(bitmap.width);
    glyph.height = static_cast<GLsizei>(bitmap.rows);
    glyph.xorig = static_cast<float>(-slot->bitmap_left);
    glyph.yorig = static_cast<float>(static_cast<int>(bitmap.rows) - slot->bitmap_top);
    return glyph;
}

void buildGlyphs(void*, uint32_t) {
    for (Glyph& glyph : glyphs) glyph = Glyph();
    std::string path;
    int index = 0;
    if (!fontFile(path, index)) return;
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) return;
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), index, &face) == 0) {
        if (FT_Set_Pixel_Sizes(face, 0, EM_PIXELS) == 0) {
            for (int i = 0; i < CHAR_COUNT; ++i) {
                if (FT_Load_Char(face, FIRST_CHAR + i, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0)
                    glyphs[i] = makeGlyph(face->glyph);
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

// glBitmap called directly rather than from display lists: Mesa draws a bitmap kept in a list
// as a picture of its own, which under llvmpipe costs some 32 kB of driver memory for every
// character of every frame (18 MB for a frame of the intro's story), while bitmaps called
// one after another on a line share one picture. What reaches the screen is the same.
void printGlyphs(uint32_t, const char* text, std::size_t length) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (std::size_t i = 0; i < length; ++i) {
        const int code = static_cast<unsigned char>(text[i]) - FIRST_CHAR;
        if (code < 0 || code >= CHAR_COUNT || !glyphs[code].made) continue;  // no glyph: nothing
        const Glyph& glyph = glyphs[code];
        glBitmap(glyph.width, glyph.height, glyph.xorig, glyph.yorig, glyph.advance, 0.0f, glyph.rows.data());
    }
    glPopClientAttrib();
}
