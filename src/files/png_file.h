// SPDX-License-Identifier: GPL-3.0-or-later
// A picture as a PNG file's bytes: 8-bit RGB, no interlace, each row filtered by none. With
// zlib (TROVENZA_PNG_ZLIB, the Linux build) the rows are deflated; without it (the Windows
// build, which carries no zlib) they go in stored deflate blocks, a valid PNG a few times
// larger.
#pragma once

#include <cstdint>
#include <string>

// rgb holds width x height pixels of three bytes, the top row first. Empty for a size of
// nothing or one past what a PNG may hold.
std::string encodePng(int width, int height, const uint8_t* rgb);

// The zlib stream of bytes in stored blocks alone, the way encodePng does it without zlib.
std::string storedZlibStream(const std::string& bytes);

// The CRC-32 of PNG chunks and gzip (polynomial 0xEDB88320).
uint32_t crc32Of(const std::string& bytes, uint32_t crc = 0);
