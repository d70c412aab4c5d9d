// SPDX-License-Identifier: GPL-3.0-or-later
// The BMP decoder the game's reader uses on every platform: a file that has passed
// bmpHeaderProblem becomes the image record, red, green and blue bytes in tight rows with
// the bottom row first. A palette index past the palette is black, and so is any pixel a
// run-length stream leaves unwritten; a stream is read no further than its file and writes
// nothing outside the picture.
#pragma once

#include <cstddef>
#include <cstdio>

#include "files/bmp_guard.h"
#include "files/image.h"

// file: the whole file, size bytes, whose headers gave layout. Returns a record from malloc
// (pixels first to free), or null when memory runs out.
RgbImage* bmpDecode(const unsigned char* file, std::size_t size, const BmpLayout& layout);

// An opened file read whole, checked and decoded: the image, or null with the reader's text
// and what is wrong in *reason. It shows nothing, and so may run on any thread.
RgbImage* bmpReadOpened(std::FILE* file, const char** text, const char** reason);
