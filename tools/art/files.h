// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the game's data files: 24-bit BMPs (pictures and masks) and 16-bit PCM WAVs;
// and the icon's PNGs, BMP, ICO and SVG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster.h"

namespace art {

// Row 0 of `rgb` is the bottom row; 3 bytes (red, green, blue) per pixel, no row gap.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// The picture (colour x coverage) and the mask (1 - coverage) of a sprite canvas. A turned
// sprite is drawn rotated by 180 degrees, so it is stored upside down.
Image pictureOf(const Canvas& canvas, bool turned);
Image maskOf(const Canvas& canvas, bool turned);

bool writeBmp(const std::string& path, const Image& image);

// A canvas with its transparency, in straight (not premultiplied) colour: an 8-bit RGBA
// PNG, and a 32-bit BMP with an alpha mask as SDL loads it.
bool writePng(const std::string& path, const Canvas& canvas);
bool writeBmpWithAlpha(const std::string& path, const Canvas& canvas);
// A Windows icon holding each canvas as a PNG image (each at most 256 pixels a side).
bool writeIco(const std::string& path, const std::vector<Canvas>& sizes);

bool writeText(const std::string& path, const std::string& text);

// Mono 16-bit PCM; samples in [-1, 1].
bool writeWav(const std::string& path, const std::vector<double>& samples, int sampleRate);

}  // namespace art
