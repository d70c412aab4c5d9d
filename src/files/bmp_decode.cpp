// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/bmp_decode.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "files/data_file.h"
#include "platform/message_box.h"

namespace {

// Red first, as in the finished image; palette entries and 24-bit pixels are stored blue first and
// are swapped on reading.
struct Rgb {
    unsigned char r, g, b;
};

uint32_t readU16(const unsigned char* p) { return p[0] | (p[1] << 8); }

uint32_t readU32(const unsigned char* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would not
    // fit after a shift by 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A masked field of a 16- or 32-bit pixel scaled to 0..255, its highest value to 255.
unsigned char maskedChannel(uint32_t pixel, uint32_t mask) {
    // A mask of zero has no set bit for the loop below to stop at.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    // For the mask 0x7c00 the shift is 10 and the highest value 31.
    const uint64_t most = mask >> shift;
    const uint64_t value = (pixel & mask) >> shift;
    // Adding half of the highest value rounds to the nearest: 16 of 31 gives (4080 + 15) / 31 =
    // 132. The 64-bit operands keep value * 255 from overflowing when the mask is wide.
    return static_cast<unsigned char>((value * 255 + most / 2) / most);
}

// The picture being filled: rows bottom first; a stored row is turned into a picture row
// by the file's row order. Writes outside the picture are dropped.
class Canvas {
public:
    Canvas(unsigned char* pixels, const BmpLayout& layout) : pixels_(pixels), layout_(layout) {}

    void put(uint64_t x, uint64_t storedRow, Rgb colour) {
        // Run-length streams need this test: a move can land past either edge, and a literal run
        // does not stop at the right edge.
        if (x >= static_cast<uint64_t>(layout_.width) || storedRow >= static_cast<uint64_t>(layout_.height)) return;
        // In a top-down picture of height 3, stored row 0 becomes picture row 2, the last in
        // memory.
        const uint64_t row = layout_.topDown ? layout_.height - 1 - storedRow : storedRow;
        unsigned char* p = pixels_ + (row * layout_.width + x) * 3;
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
    }

private:
    unsigned char* pixels_;
    // A reference, so the layout must outlive the canvas.
    const BmpLayout& layout_;
};

// Takes no length and makes no bounds test on the input: it relies on bmpHeaderProblem having
// found room for height rows of rowBytes each.
void decodeRows(const unsigned char* rows, const BmpLayout& layout, const std::vector<Rgb>& palette, Canvas& canvas) {
    const uint32_t bits = layout.bitsPerPixel;
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits fill 15 bytes and take (120
    // + 31) / 32 * 4 = 16.
    const uint64_t rowBytes = (static_cast<uint64_t>(layout.width) * bits + 31) / 32 * 4;
    const Rgb black = {0, 0, 0};
    for (uint64_t r = 0; r < static_cast<uint64_t>(layout.height); ++r) {
        const unsigned char* row = rows + r * rowBytes;
        for (uint64_t x = 0; x < static_cast<uint64_t>(layout.width); ++x) {
            Rgb colour;
            if (bits <= 8) {
                const uint64_t bit = x * bits;
                // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 starts
                // at bit 12, so it is in byte 1 with a shift of 8 - 4 - 4 = 0, the low half.
                const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                colour = index < palette.size() ? palette[index] : black;
            } else if (bits == 24) {
                const unsigned char* p = row + x * 3;
                colour = {p[2], p[1], p[0]};
            } else {
                const uint32_t pixel = bits == 16 ? readU16(row + x * 2) : readU32(row + x * 4);
                colour = {maskedChannel(pixel, layout.masks[0]), maskedChannel(pixel, layout.masks[1]),
                          maskedChannel(pixel, layout.masks[2])};
            }
            canvas.put(x, r, colour);
        }
    }
}

// Run-length coded rows, 8 or 4 bits a pixel: pairs of a count and a value, or a zero and a
// command (end of row, end of picture, a move, or a run of literal indices).
void decodeRunLength(const unsigned char* stream, uint64_t length, const BmpLayout& layout,
                     const std::vector<Rgb>& palette, Canvas& canvas) {
    const bool four = layout.compression == BMP_RLE4;
    const Rgb black = {0, 0, 0};
    auto colourOf = [&](uint32_t index) { return index < palette.size() ? palette[index] : black; };
    const uint64_t width = static_cast<uint64_t>(layout.width);
    const uint64_t height = static_cast<uint64_t>(layout.height);
    uint64_t x = 0, row = 0, at = 0;
    // Each pair needs two bytes, so a stream that ends without an end-of-picture command just
    // stops here, and what was drawn stays.
    while (at + 2 <= length && row < height) {
        const uint32_t count = stream[at], value = stream[at + 1];
        at += 2;
        if (count > 0) {
            // A run is cut at the right edge and does not wrap; x then stays there until an end of
            // row or a move. At 4 bits the two halves of the value alternate: count 5 with 0x12
            // gives 1, 2, 1, 2, 1.
            for (uint32_t i = 0; i < count && x < width; ++i, ++x)
                canvas.put(x, row, colourOf(four ? (i % 2 == 0 ? value >> 4 : value & 15) : value));
            continue;
        }
        if (value == 0) {  // end of row
            x = 0;
            ++row;
        } else if (value == 1) {  // end of picture
            break;
        } else if (value == 2) {  // move right and up
            if (at + 2 > length) break;
            // Both distances are unsigned, so a move never goes back; one that passes the last row
            // ends the loop.
            x += stream[at];
            row += stream[at + 1];
            at += 2;
        } else {  // value literal indices, the bytes padded to an even count
            // At 4 bits, 5 indices take 3 bytes, and the stream position then moves on by 4.
            const uint64_t bytes = four ? (value + 1) / 2 : value;
            for (uint32_t i = 0; i < value; ++i, ++x) {
                const uint64_t byte = at + (four ? i / 2 : i);
                // The count may promise more than the stream holds, so each byte is checked before
                // it is read.
                if (byte >= length) return;
                const uint32_t index = four ? (i % 2 == 0 ? stream[byte] >> 4 : stream[byte] & 15) : stream[byte];
                canvas.put(x, row, colourOf(index));
            }
            at += bytes + bytes % 2;
        }
    }
}

}  // namespace

RgbImage* bmpDecode(const unsigned char* file, std::size_t size, const BmpLayout& layout) {
    if (layout.pixelOffset + layout.pixelBytes > size) return nullptr;  // the check has made sure of this

    std::vector<Rgb> palette(layout.paletteEntries);
    for (uint32_t i = 0; i < layout.paletteEntries; ++i) {
        // Entries are 3 or 4 bytes apart; the fourth byte, where there is one, is not used.
        const unsigned char* entry = file + layout.paletteOffset + uint64_t{i} * layout.paletteEntryBytes;
        palette[i] = {entry[2], entry[1], entry[0]};
    }

    // With both sides at most 2048 this is no more than 12,582,912 bytes.
    const std::size_t pixelBytes = static_cast<std::size_t>(layout.width) * layout.height * 3;
    auto* image = static_cast<RgbImage*>(std::malloc(sizeof(RgbImage)));
    auto* pixels = static_cast<unsigned char*>(std::calloc(pixelBytes, 1));  // black where a stream skips
    // One allocation may have worked without the other; free accepts null, so both can be released
    // alike.
    if (!image || !pixels) {
        std::free(pixels);
        std::free(image);
        return nullptr;
    }
    Canvas canvas(pixels, layout);
    if (layout.compression == BMP_RLE4 || layout.compression == BMP_RLE8)
        decodeRunLength(file + layout.pixelOffset, layout.pixelBytes, layout, palette, canvas);
    else
        decodeRows(file + layout.pixelOffset, layout, palette, canvas);
    image->pixelWidth = layout.width;
    image->pixelHeight = layout.height;
    image->pixels = pixels;
    return image;
}

RgbImage* bmpReadOpened(std::FILE* opened, const char** text, const char** reason) {
    *text = nullptr;
    *reason = nullptr;
    RgbImage* image = nullptr;
    std::vector<unsigned char> file;
    // The vectors here and in bmpDecode report a lack of memory by throwing, malloc by returning
    // null; both end in the same text. The palette is allocated before the image, so a throw there
    // leaves nothing to free.
    try {
        if (!readOpenedFile(opened, file, BMP_MAX_FILE_BYTES, reason)) {
            *text = BMP_UNKNOWN_FORMAT;
        } else {
            // The whole file is in memory, so the length of the head and the size of the file are
            // the same number, the bytes really read.
            BmpLayout layout;
            *text = bmpHeaderProblem(file.data(), file.size(), file.size(), reason, &layout);
            // A null text means the headers passed, and it stays null when decoding works, which
            // is how the caller tells success.
            if (!*text) {
                image = bmpDecode(file.data(), file.size(), layout);
                if (!image) *text = BMP_OUT_OF_MEMORY, *reason = "no memory for the picture";
            }
        }
    } catch (const std::bad_alloc&) {
        *text = BMP_OUT_OF_MEMORY, *reason = "no memory for the picture";
    }
    return image;
}

RgbImage* dibImageLoad(const char* path) {
    const char* reason = nullptr;
    // Stands if the file cannot be opened; otherwise bmpReadOpened replaces it, with null on
    // success.
    const char* text = BMP_UNKNOWN_FORMAT;
    RgbImage* image = nullptr;
    if (std::FILE* file = openDataFile(path, "rb", &reason)) {
        image = bmpReadOpened(file, &text, &reason);
        std::fclose(file);
    }
    if (text) {
        char detail[512];
        // A long path is cut to fit, and the reason after it may be lost.
        std::snprintf(detail, sizeof detail, "%s: %s", path, reason ? reason : "unreadable");
        showMessageBox(nullptr, text, "Error", BOX_OK, detail);
    }
    return image;
}
