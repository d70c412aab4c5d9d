// The platform's BMP reader. It fills the image record the textures are made from and, when
// a file cannot be read as a BMP, shows its own box captioned "Error" and returns null.
#pragma once

#include <cstdint>

// Rows of red-green-blue bytes with no gap between them, the bottom row of the picture first.
// The record and its pixels come from malloc; whoever receives them releases them with free,
// the pixels first.
struct RgbImage {
    int32_t pixelWidth;
    int32_t pixelHeight;
    unsigned char* pixels;
};

// Before decoding, every backend runs the file through bmpFileProblem (render/bmp_guard.h).
RgbImage* dibImageLoad(const char* path);
