// A check of a BMP file's headers before any decoder sees it. Decoders of this format have
// a history of reading past the end of crafted files and of allocating whatever size a
// header claims, so a file is refused unless its headers describe a picture that is no
// larger than 4096 x 4096, uncompressed, with at most 256 palette entries, and whose
// palette and pixel rows lie inside the file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t BMP_MAX_SIDE = 4096;
constexpr uint32_t BMP_MAX_PALETTE = 256;

// The reader's failure texts.
constexpr const char* BMP_UNKNOWN_FORMAT = "Unknown DIB file format.";
constexpr const char* BMP_CONVERSION_ERROR = "Image file conversion error.";
constexpr const char* BMP_OUT_OF_MEMORY = "Out of memory.";

// How many leading bytes bmpHeaderProblem looks at: the file header and the largest
// info header.
constexpr std::size_t BMP_HEADER_BYTES = 14 + 124;

// head: the first headLength bytes of the file (fewer than BMP_HEADER_BYTES only when the
// file is shorter); fileSize: the whole file's length. Returns null when the file may be
// decoded, otherwise the text to show.
const char* bmpHeaderProblem(const unsigned char* head, std::size_t headLength, uint64_t fileSize);

// The same for a file on disk; a file that cannot be read is an unknown format.
const char* bmpFileProblem(const char* path);
