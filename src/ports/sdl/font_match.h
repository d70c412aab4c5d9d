// SPDX-License-Identifier: GPL-3.0-or-later
// The font the on-screen text is drawn in, as the Linux build finds and renders it: shared by
// the game and the glyph dumper of the web build, so that both draw the same glyphs.
#pragma once

#include <string>

// Character codes FIRST_CHAR .. FIRST_CHAR + CHAR_COUNT - 1, rendered at an em of EM_PIXELS,
// the character height a Windows font of height -20 has.
constexpr int FIRST_CHAR = 32;
constexpr int CHAR_COUNT = 96;
constexpr int EM_PIXELS = 20;

// The path and face index of fontconfig's best match for a bold "Courier New" (Debian
// answers with its metric twin, Liberation Mono Bold). False when nothing matches.
bool findGameFont(std::string& path, int& index);
