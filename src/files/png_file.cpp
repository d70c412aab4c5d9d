// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/png_file.h"

#include <cstddef>

#ifdef TROVENZA_PNG_ZLIB
#include <zlib.h>
#endif

namespace {

// Writes the high byte first, so 258 goes out as 00 00 01 02. Chunk lengths, picture sizes and
// both checksums depend on this order.
void putBig32(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// The length counts the data alone, while the CRC covers the four type letters and the data. An
// empty chunk such as IEND therefore still carries a CRC, taken over its type.
void putChunk(std::string& out, const char type[5], const std::string& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putBig32(out, crc32Of(typed));
}

uint32_t adler32Of(const std::string& bytes) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (size_t i = 0; i < bytes.size();) {
        // 5552 bytes keep b below 2^32 before the modulo.
        const size_t end = i + 5552 < bytes.size() ? i + 5552 : bytes.size();
        for (; i < end; ++i) {
            a += static_cast<uint8_t>(bytes[i]);
            b += a;
        }
        // Reducing once per run of bytes instead of once per byte gives the same sums. Empty input
        // skips the loop and yields 1.
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

std::string deflated(const std::string& bytes) {
#ifdef TROVENZA_PNG_ZLIB
    // The worst-case size goes in as the buffer's capacity. compress2 overwrites it with the
    // length really used, so the string has to be cut to that afterwards.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) == Z_OK) {
        out.resize(size);
        return out;
    }
#endif
    // Reached without zlib, and also when compress2 fails, so the caller gets a complete stream
    // either way.
    return storedZlibStream(bytes);
}

}  // namespace

// The inversions on entry and exit let a result be passed back in as crc to continue over further
// bytes. Empty input returns crc unchanged.
uint32_t crc32Of(const std::string& bytes, uint32_t crc) {
    static const struct Table {
        uint32_t entry[256];
        Table() {
            for (uint32_t n = 0; n < 256; ++n) {
                uint32_t c = n;
                for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                entry[n] = c;
            }
        }
    } table;
    crc = ~crc;
    for (char byte : bytes) crc = table.entry[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string storedZlibStream(const std::string& bytes) {
    std::string out = "\x78\x01";  // deflate, a 32 KB window, no dictionary; 0x7801 % 31 == 0
    constexpr size_t MOST = 65535;   // a stored block's length is 16 bits
    size_t at = 0;
    // The test comes last so that empty input still writes one final block of length 0. 70000
    // bytes become a block of 65535, then a final one of 4465.
    do {
        const size_t length = bytes.size() - at < MOST ? bytes.size() - at : MOST;
        const bool last = at + length == bytes.size();
        out += static_cast<char>(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        // The length is followed by its complement, both low byte first: 5 is written as 05 00 FA
        // FF.
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(bytes, at, length);
        at += length;
    } while (at < bytes.size());
    // The checksum is of the plain bytes, without the block headers, and is high byte first,
    // unlike the block lengths.
    putBig32(out, adler32Of(bytes));
    return out;
}

std::string encodePng(int width, int height, const uint8_t* rgb) {
    // A PNG's sides are below 2^31; the rows here must also fit in memory as one string.
    if (width <= 0 || height <= 0 || rgb == nullptr || width > 65535 || height > 65535) return {};
    const size_t row = static_cast<size_t>(width) * 3;
    std::string raw;
    // Each row takes one extra byte for its filter: a 2 x 2 picture has rows of 6 bytes and 14
    // bytes in all.
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // filter: none
        raw.append(reinterpret_cast<const char*>(rgb) + row * static_cast<size_t>(y), row);
    }
    std::string header;
    putBig32(header, static_cast<uint32_t>(width));
    putBig32(header, static_cast<uint32_t>(height));
    // The explicit 5 is needed because the bytes include zeros, at which a plain literal would
    // end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filter 0, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", deflated(raw));
    putChunk(png, "IEND", "");
    return png;
}
