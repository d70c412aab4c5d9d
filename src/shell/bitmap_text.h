// On-screen text: 96 display lists of a bold 20-pixel monospaced font, drawn at the
// current raster position.
#pragma once

#include <cstdint>

// The first of the 96 lists; list fontBase + i draws character code 32 + i.
extern uint32_t fontBase;

void buildFont();
void printText(const char* format, ...) __attribute__((format(printf, 1, 2)));
