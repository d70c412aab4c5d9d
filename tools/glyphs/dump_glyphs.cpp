// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the on-screen font as C++ source for the platforms that cannot ask the system for
// it at run time (the browser): the glyphs of character codes 32 .. 127 rendered exactly as
// the Linux build does at start-up, FreeType rendering each character as a one-bit bitmap at
// an em of 20 pixels. The font is one file, TROVENZA_WEB_FONT (Liberation Mono Bold as
// fonts-liberation installs it), never what fontconfig answers on the build machine: another
// Liberation Mono installed beside it (fonts-liberation2) would change the browser's picture.
//   trovenza-glyphs OUT.cpp
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef TROVENZA_WEB_FONT
#define TROVENZA_WEB_FONT "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf"
#endif

#include "ports/sdl/font_match.h"  // EM_PIXELS, FIRST_CHAR, CHAR_COUNT

namespace {

struct Dumped {
    std::ostringstream table;
    std::ostringstream bits;
    size_t offset = 0;
};

// A glyph that failed to load, or has no pixels, still moves the text on by its advance.
void dumpGlyph(Dumped& out, int code, const FT_GlyphSlot glyph) {
    const FT_Bitmap& bitmap = glyph->bitmap;
    const bool hasPixels = bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    const unsigned width = hasPixels ? bitmap.width : 0;
    const unsigned rows = hasPixels ? bitmap.rows : 0;
    const unsigned rowBytes = (width + 7) / 8;
    out.table << "    {" << width << ", " << rows << ", " << (hasPixels ? glyph->bitmap_left : 0) << ", "
              << (hasPixels ? glyph->bitmap_top : 0) << ", " << glyph->advance.x << ", " << out.offset
              << "},  // " << (code == '\\' ? std::string("backslash") : std::string(1, static_cast<char>(code)))
              << "\n";
    for (unsigned row = 0; row < rows; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        out.bits << "   ";
        for (unsigned b = 0; b < rowBytes; ++b) out.bits << " " << static_cast<unsigned>(source[b]) << ",";
        out.bits << "\n";
    }
    out.offset += static_cast<size_t>(rowBytes) * rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trovenza-glyphs OUT.cpp\n");
        return 2;
    }
    const std::string path = TROVENZA_WEB_FONT;
    const int index = 0;
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.c_str(), index, &face) != 0) {
        std::fprintf(stderr, "trovenza-glyphs: cannot open the font %s (Debian: apt-get install fonts-liberation)\n",
                     path.c_str());
        return 1;
    }
    // The file named must be the face the picture was made with, not a look-alike.
    if (!face->family_name || std::strcmp(face->family_name, "Liberation Mono") != 0 || !face->style_name ||
        std::strcmp(face->style_name, "Bold") != 0) {
        std::fprintf(stderr, "trovenza-glyphs: %s is %s %s, not Liberation Mono Bold\n", path.c_str(),
                     face->family_name ? face->family_name : "?", face->style_name ? face->style_name : "?");
        return 1;
    }
    if (FT_Set_Pixel_Sizes(face, 0, EM_PIXELS) != 0) {
        std::fprintf(stderr, "trovenza-glyphs: FreeType cannot size %s at %d pixels\n", path.c_str(), EM_PIXELS);
        return 1;
    }
    Dumped out;
    for (int i = 0; i < CHAR_COUNT; ++i) {
        const int code = FIRST_CHAR + i;
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
            std::fprintf(stderr, "trovenza-glyphs: character %d does not load from %s\n", code, path.c_str());
            return 1;
        }
        dumpGlyph(out, code, face->glyph);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    std::ofstream file(argv[1], std::ios::binary);
    file << "// Written by trovenza-glyphs from " << path << " (face " << index << "), " << EM_PIXELS
         << " pixels to the em.\n"
         << "#include \"ports/web/glyphs.h\"\n\n"
         << "const Glyph glyphs[GLYPH_COUNT] = {\n"
         << out.table.str() << "};\n\n"
         << "const unsigned char glyphBits[] = {\n"
         << out.bits.str() << "    0,\n};\n";
    file.close();
    if (!file) {
        std::fprintf(stderr, "trovenza-glyphs: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
