// The glyph lists on Linux: fontconfig finds the font asked for by name ("Courier New",
// bold; Debian answers with its metric twin, Liberation Mono Bold) and FreeType renders
// each character as a one-bit bitmap at an em of 20 pixels, the character height a
// Windows font of height -20 has. Fontconfig's start-up (its configuration and every font
// folder's cache) is most of that work, so the program looks the font up on a thread of
// its own while the window is made (startFindingFont).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/font.h"
#include "platform/sdl/font_match.h"

// The lookup started by startFindingFont, taken by the next buildGlyphLists.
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
        // no thread: buildGlyphLists looks the font up itself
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

// One glyph as a glBitmap list. FreeType gives rows top first; glBitmap wants them bottom
// first, each row padded to the default unpack alignment of 4 bytes, which the textures
// rely on and which is therefore not changed here.
static void compileGlyph(uint32_t list, const FT_GlyphSlot glyph) {
    const FT_Bitmap& bitmap = glyph->bitmap;
    const float advance = static_cast<float>(glyph->advance.x) / 64.0f;
    glNewList(list, GL_COMPILE);
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        // Mesa ignores a glBitmap of zero size, advance and all: draw one blank pixel.
        static const GLubyte blank[4] = {};
        glBitmap(1, 1, 0.0f, 0.0f, advance, 0.0f, blank);
    } else {
        const unsigned rowBytes = (bitmap.width + 7) / 8;
        const unsigned stride = (rowBytes + 3) / 4 * 4;
        std::vector<GLubyte> rows(static_cast<std::size_t>(stride) * bitmap.rows, 0);
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const unsigned char* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            std::copy(source, source + rowBytes, rows.begin() + static_cast<long>(stride) * (bitmap.rows - 1 - row));
        }
        glBitmap(static_cast<GLsizei>(bitmap.width), static_cast<GLsizei>(bitmap.rows),
                 static_cast<float>(-glyph->bitmap_left),
                 static_cast<float>(static_cast<int>(bitmap.rows) - glyph->bitmap_top), advance, 0.0f,
                 rows.data());
    }
    glEndList();
}

void buildGlyphLists(void*, uint32_t firstList) {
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
                    compileGlyph(firstList + i, face->glyph);
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}
