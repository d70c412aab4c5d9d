// SPDX-License-Identifier: GPL-3.0-or-later
// A check of a BMP file's headers before the decoder sees it. A file is refused unless its
// headers describe a picture of at most 2048 x 2048 (the game's largest is 1024 wide) in a
// form the decoder reads: 1, 4, 8, 16, 24 or 32 bits a pixel, rows uncompressed, in
// bit fields, or run-length coded at 4 or 8 bits; a palette of at most 2^bits entries; and
// a palette, masks and pixel rows that lie inside the file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t BMP_MAX_SIDE = 2048;

// The reader's failure texts.
constexpr const char* BMP_UNKNOWN_FORMAT = "Unknown DIB file format.";
constexpr const char* BMP_CONVERSION_ERROR = "Image file conversion error.";
constexpr const char* BMP_OUT_OF_MEMORY = "Out of memory.";

// How many leading bytes bmpHeaderProblem looks at: the file header, the largest info
// header, and the three masks that may follow the 40-byte one.
constexpr std::size_t BMP_HEADER_BYTES = 14 + 124 + 12;

// The largest file the reader takes in: a 2048 x 2048 picture at 32 bits with room to spare.
constexpr uint64_t BMP_MAX_FILE_BYTES = 64u << 20;

enum BmpCompression : uint32_t { BMP_RGB = 0, BMP_RLE8 = 1, BMP_RLE4 = 2, BMP_BITFIELDS = 3 };

// What the headers say, once they have passed.
struct BmpLayout {
    int32_t width;
    int32_t height;               // always positive
    bool topDown;                 // rows stored top row first
    uint32_t bitsPerPixel;
    uint32_t compression;         // a BmpCompression
    uint64_t paletteOffset;
    uint32_t paletteEntries;      // 0 above 8 bits
    uint32_t paletteEntryBytes;   // 3 in the old 12-byte header, else 4
    uint32_t masks[3];            // red, green, blue, for 16 and 32 bits
    uint64_t pixelOffset;
    uint64_t pixelBytes;          // from pixelOffset: rows, or the run-length stream
};

// head: the first headLength bytes of the file (fewer than BMP_HEADER_BYTES only when the
// file is shorter); fileSize: the whole file's length. Returns null when the file may be
// decoded, and then fills *layout when given; otherwise the text to show, with what is
// wrong in *reason when given.
const char* bmpHeaderProblem(const unsigned char* head, std::size_t headLength, uint64_t fileSize,
                             const char** reason = nullptr, BmpLayout* layout = nullptr);

// The same for a file on disk, from its first bytes and its size; a file that cannot be
// opened (only regular files are) is an unknown format.
const char* bmpFileProblem(const char* path, const char** reason = nullptr);
