// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/sdl/font_match.h"

#include <fontconfig/fontconfig.h>

// Describes the wanted font as a pattern, has fontconfig complete and match it, then copies the
// answer out.
bool findGameFont(std::string& path, int& index) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Courier New"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        path = reinterpret_cast<const char*>(file);
        // Without an index, the file's first face is taken.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    FcPatternDestroy(match);
    return found;
}
