// SPDX-License-Identifier: GPL-3.0-or-later
// The BMP reader. It fills the image record the textures are made from and, when a file
// cannot be read as a BMP, shows its own box captioned "Error" and returns null.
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

// Every platform shares one reader (files/bmp_decode.cpp): the file is read once, checked
// by bmpHeaderProblem (files/bmp_guard.h) and decoded. The box shows one of the reader's
// three texts; the stderr line adds the file and what is wrong with it.
RgbImage* dibImageLoad(const char* path);
