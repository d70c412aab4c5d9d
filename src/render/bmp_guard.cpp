/*
 * Decides from a BMP's leading bytes and its total length whether it may be decoded. The file on
 * disk is opened only to fetch those two values, which go to the header check; that check does no
 * I/O and returns at the first rule broken. Its order matters: each field is read only once the
 * bytes holding it are known to be present.
 */
#include "render/bmp_guard.h"

#include <cstdio>
#include <cstdlib>

static uint32_t readU16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// Each byte is widened before its shift: a top byte of 0x80 or more shifted by 24 would not fit a
// signed int.
static uint32_t readU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

const char* bmpHeaderProblem(const unsigned char* head, std::size_t headLength, uint64_t fileSize) {
    constexpr std::size_t FILE_HEADER = 14;
    // The 4 extra bytes are the info header's own size, read next.
    if (headLength < FILE_HEADER + 4 || head[0] != 'B' || head[1] != 'M') return BMP_UNKNOWN_FORMAT;

    const uint32_t infoSize = readU32(head + 14);
    const bool core = infoSize == 12;  // the old header: 16-bit sides, no compression field
    if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 &&
        infoSize != 124)
        return BMP_UNKNOWN_FORMAT;
    if (headLength < FILE_HEADER + infoSize || fileSize < FILE_HEADER + infoSize)
        return BMP_CONVERSION_ERROR;

    const unsigned char* info = head + FILE_HEADER;
    int64_t width, height;
    uint32_t bitsPerPixel, compression = 0, coloursUsed = 0;
    if (core) {
        width = readU16(info + 4);
        height = readU16(info + 6);
        bitsPerPixel = readU16(info + 10);
    } else {
        width = static_cast<int32_t>(readU32(info + 4));
        height = static_cast<int32_t>(readU32(info + 8));  // negative: rows top to bottom
        bitsPerPixel = readU16(info + 14);
        compression = readU32(info + 16);
        coloursUsed = readU32(info + 32);
    }
    // The 64-bit height lets even -2147483648 be negated without overflow, to be refused as too
    // large below.
    if (height < 0) height = -height;

    if (width <= 0 || height <= 0 || width > BMP_MAX_SIDE || height > BMP_MAX_SIDE)
        return BMP_CONVERSION_ERROR;
    if (compression != 0) return BMP_CONVERSION_ERROR;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
        bitsPerPixel != 24 && bitsPerPixel != 32)
        return BMP_CONVERSION_ERROR;
    if (coloursUsed > BMP_MAX_PALETTE) return BMP_CONVERSION_ERROR;

    uint64_t paletteEntries = 0;
    // A count of zero means the full palette for the depth: 16 entries at 4 bits, 256 at 8.
    if (bitsPerPixel <= 8) paletteEntries = coloursUsed != 0 ? coloursUsed : (1u << bitsPerPixel);
    const uint64_t paletteEnd = FILE_HEADER + infoSize + paletteEntries * (core ? 3 : 4);
    if (paletteEnd > fileSize) return BMP_CONVERSION_ERROR;

    const uint64_t pixelOffset = readU32(head + 10);
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, rounded up to 96, so 12 bytes.
    // With sides capped at 4096 the product below cannot overflow 64 bits.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    if (pixelOffset < FILE_HEADER + infoSize || pixelOffset + rowBytes * height > fileSize)
        return BMP_CONVERSION_ERROR;
    return nullptr;
}

const char* bmpFileProblem(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return BMP_UNKNOWN_FORMAT;
    unsigned char head[BMP_HEADER_BYTES];
    const std::size_t headLength = std::fread(head, 1, sizeof head, file);
    long size = -1;
    // The size stays -1 if the seek fails, and ftell also gives -1 on failure, so one test covers
    // both.
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fclose(file);
    if (size < 0) return BMP_UNKNOWN_FORMAT;
    return bmpHeaderProblem(head, headLength, static_cast<uint64_t>(size));
}
