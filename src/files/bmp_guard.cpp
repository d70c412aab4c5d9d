// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/bmp_guard.h"

#include <cstdio>

#include "files/data_file.h"

static uint32_t readU16(const unsigned char* p) { return p[0] | (p[1] << 8); }

static uint32_t readU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Hands the text back so that a check can set the reason and return in one statement; reason may
// be null.
static const char* refuse(const char* text, const char* why, const char** reason) {
    if (reason) *reason = why;
    return text;
}

// The checks run in an order that matters: a field is read only after the length is known to cover
// it, and the sums further down rely on the limits set before them.
const char* bmpHeaderProblem(const unsigned char* head, std::size_t headLength, uint64_t fileSize,
                             const char** reason, BmpLayout* layout) {
    constexpr std::size_t FILE_HEADER = 14;
    if (headLength < 2 || head[0] != 'B' || head[1] != 'M')
        return refuse(BMP_UNKNOWN_FORMAT, "not a BMP file", reason);
    // 18 bytes reach to the end of the info header's size field, which is read next.
    if (headLength < FILE_HEADER + 4) return refuse(BMP_UNKNOWN_FORMAT, "file ends inside its header", reason);

    const uint32_t infoSize = readU32(head + 14);
    const bool core = infoSize == 12;  // the old header: 16-bit sides, no compression field
    // Besides refusing unknown forms, this keeps infoSize at 124 or less, so the sums with it
    // cannot overflow, and gives every header but the old one at least 40 bytes.
    if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return refuse(BMP_UNKNOWN_FORMAT, "unknown info header size", reason);
    if (headLength < FILE_HEADER + infoSize || fileSize < FILE_HEADER + infoSize)
        return refuse(BMP_CONVERSION_ERROR, "file ends inside its header", reason);

    const unsigned char* info = head + FILE_HEADER;
    // Zeroed, so the old header, which has no compression field, counts as BMP_RGB.
    BmpLayout out = {};
    // 64 bits wide, because a stored height of -2147483648 has no positive counterpart in 32 bits.
    int64_t width, height;
    uint32_t coloursUsed = 0;
    if (core) {
        width = readU16(info + 4);
        height = readU16(info + 6);
        out.bitsPerPixel = readU16(info + 10);
    } else {
        width = static_cast<int32_t>(readU32(info + 4));
        height = static_cast<int32_t>(readU32(info + 8));  // negative: rows top to bottom
        out.bitsPerPixel = readU16(info + 14);
        out.compression = readU32(info + 16);
        coloursUsed = readU32(info + 32);
    }
    // The sign is noted before it is dropped; from here on the height is only a count of rows.
    out.topDown = height < 0;
    if (height < 0) height = -height;

    if (width <= 0 || height <= 0) return refuse(BMP_CONVERSION_ERROR, "a side of zero or less", reason);
    if (width > BMP_MAX_SIDE || height > BMP_MAX_SIDE)
        return refuse(BMP_CONVERSION_ERROR, "a side larger than 2048", reason);
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);

    const uint32_t bits = out.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return refuse(BMP_CONVERSION_ERROR, "unsupported bits per pixel", reason);
    // Each run-length form goes with one depth only, since the decoder picks the size of an index
    // from the compression.
    const bool compressionFits = out.compression == BMP_RGB || (out.compression == BMP_RLE8 && bits == 8) ||
                                 (out.compression == BMP_RLE4 && bits == 4) ||
                                 (out.compression == BMP_BITFIELDS && (bits == 16 || bits == 32));
    if (!compressionFits) return refuse(BMP_CONVERSION_ERROR, "unsupported compression", reason);

    // The masks: in the larger headers, or in 12 bytes after the 40-byte one.
    uint64_t headerEnd = FILE_HEADER + infoSize;
    if (out.compression == BMP_BITFIELDS) {
        // One address serves both cases: a larger header holds the masks at offset 40, and after a
        // 40-byte header they start at that same place. Only in the second case do they lie
        // outside the header, moving its end from 54 to 66.
        const unsigned char* masks = info + 40;
        if (infoSize == 40) {
            headerEnd += 12;
            if (headLength < headerEnd || fileSize < headerEnd)
                return refuse(BMP_CONVERSION_ERROR, "file ends inside its colour masks", reason);
        }
        for (int c = 0; c < 3; ++c) out.masks[c] = readU32(masks + 4 * c);
    } else if (bits == 16) {
        // Five bits for each colour; the top bit is ignored.
        out.masks[0] = 0x7c00, out.masks[1] = 0x03e0, out.masks[2] = 0x001f;
    } else if (bits == 32) {
        // Eight bits for each colour; the top byte is ignored.
        out.masks[0] = 0xff0000, out.masks[1] = 0x00ff00, out.masks[2] = 0x0000ff;
    }

    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        if (coloursUsed > most) return refuse(BMP_CONVERSION_ERROR, "palette larger than its depth allows", reason);
        // A count of zero stands for the full palette, 16 entries at 4 bits.
        out.paletteEntries = coloursUsed != 0 ? coloursUsed : most;
    }
    out.paletteEntryBytes = core ? 3 : 4;
    out.paletteOffset = headerEnd;
    if (out.paletteOffset + uint64_t{out.paletteEntries} * out.paletteEntryBytes > fileSize)
        return refuse(BMP_CONVERSION_ERROR, "palette runs past the end of the file", reason);

    out.pixelOffset = readU32(head + 10);
    // The upper bound keeps the subtraction below from wrapping. An offset equal to the file size
    // passes here; uncompressed rows then fail their own check, while a run-length stream is empty
    // and gives a black picture.
    if (out.pixelOffset < headerEnd || out.pixelOffset > fileSize)
        return refuse(BMP_CONVERSION_ERROR, "pixel offset outside the file's pixel area", reason);
    out.pixelBytes = fileSize - out.pixelOffset;
    if (out.compression == BMP_RLE4 || out.compression == BMP_RLE8) {
        // The stream is read up to the size the header gives, and never past the file.
        const uint32_t imageSize = readU32(info + 20);
        // Zero means that no size was given, so the stream may run to the end of the file.
        if (imageSize != 0 && imageSize < out.pixelBytes) out.pixelBytes = imageSize;
    } else {
        // The same padding as in decodeRows, and the two must agree: 3 pixels at 8 bits take (24 +
        // 31) / 32 * 4 = 4 bytes.
        const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
        if (rowBytes * static_cast<uint64_t>(height) > out.pixelBytes)
            return refuse(BMP_CONVERSION_ERROR, "pixel rows run past the end of the file", reason);
        // Cut down to the rows themselves, leaving out whatever follows them in the file.
        out.pixelBytes = rowBytes * static_cast<uint64_t>(height);
    }
    // Written only on success; after a refusal the caller's layout is as it was.
    if (layout) *layout = out;
    return nullptr;
}

const char* bmpFileProblem(const char* path, const char** reason) {
    std::FILE* file = openDataFile(path, "rb", reason);
    if (!file) return BMP_UNKNOWN_FORMAT;
    unsigned char head[BMP_HEADER_BYTES];
    // A short file gives fewer bytes, and only the first headLength of them are set.
    const std::size_t headLength = std::fread(head, 1, sizeof head, file);
    // Stays -1 when the seek fails, and ftell gives -1 on failure too, so one test below covers
    // both.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fclose(file);
    if (size < 0) return refuse(BMP_UNKNOWN_FORMAT, "file size unknown", reason);
    // No layout is passed, as only the verdict is wanted here.
    return bmpHeaderProblem(head, headLength, static_cast<uint64_t>(size), reason);
}
