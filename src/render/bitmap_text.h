// SPDX-License-Identifier: GPL-3.0-or-later
// On-screen text: the 96 glyphs of a bold 20-pixel monospaced font, drawn at the current
// raster position by the platform (platform/font.h).
#pragma once

#include <cstdint>

// The first of the 96 lists the glyphs are given; on Windows list fontBase + i draws
// character code 32 + i.
extern uint32_t fontBase;

void buildFont();
void printText(const char* format, ...) __attribute__((format(printf, 1, 2)));
