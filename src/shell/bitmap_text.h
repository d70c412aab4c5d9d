// On-screen text: 96 display lists of a bold 20-pixel monospaced font, drawn at the
// current raster position.
#pragma once

void buildFont();
void printText(const char* format, ...) __attribute__((format(printf, 1, 2)));
