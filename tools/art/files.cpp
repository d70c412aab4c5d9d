// SPDX-License-Identifier: GPL-3.0-or-later
#include "files.h"

#include <cstdio>

namespace art {

// Clamping comes before the cast because converting an out-of-range double to a byte is undefined.
// Adding 0.5 rounds to nearest, so 0.5 becomes 128 and 1.0 becomes 255.
static uint8_t toByte(double v) { return static_cast<uint8_t>(clamp01(v) * 255.0 + 0.5); }

// Copies a canvas to 8-bit RGB with the row order unchanged. With `turned`, each pixel is read
// from the diagonally opposite place, a half turn: in a 128-pixel square, output (0, 0) comes from
// (127, 127).
static Image convert(const Canvas& canvas, bool turned, bool mask) {
    Image image;
    image.width = canvas.width();
    image.height = canvas.height();
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            int sx = turned ? image.width - 1 - x : x;
            int sy = turned ? image.height - 1 - y : y;
            const float* p = canvas.at(sx, sy);
            uint8_t* out = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            if (mask) {
                // The mask is the inverse of coverage, since drawing multiplies the background by
                // it before adding the picture. Coverage 0 gives 255 and keeps the background, 1
                // gives 0 and blanks it, and 0.25 gives 191.
                out[0] = out[1] = out[2] = toByte(1.0 - p[3]);
            } else {
                // Premultiplied colour never exceeds its coverage, so where the mask rounds
                // to white the picture rounds to black.
                for (int i = 0; i < 3; ++i) out[i] = toByte(std::min(p[i], p[3]));
            }
        }
    }
    return image;
}

Image pictureOf(const Canvas& canvas, bool turned) { return convert(canvas, turned, false); }
// A sprite's mask and picture need the same `turned` value, or the mask darkens a different shape
// from the one the picture fills.
Image maskOf(const Canvas& canvas, bool turned) { return convert(canvas, turned, true); }

// Little-endian, as BMP, WAV and ICO want their numbers. Bits above the low sixteen are dropped.
static void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 255);
    out.push_back((v >> 8) & 255);
}
// Low half first, so 0x12345678 is stored as 78 56 34 12.
static void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Replaces whatever the file held. On failure it returns false and leaves any partly written file
// in place.
static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may only reach the disk at that point.
    return std::fclose(f) == 0 && ok;
}

bool writeBmp(const std::string& path, const Image& image) {
    // BMP rows are padded to a multiple of four bytes: a 25-pixel row has 75 bytes of colour and
    // takes 76.
    const uint32_t rowBytes = (image.width * 3 + 3) & ~3u;
    const uint32_t dataBytes = rowBytes * image.height;
    std::vector<uint8_t> out;
    out.reserve(54 + dataBytes);
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // first pixel row.
    put32(out, 54 + dataBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);  // BITMAPINFOHEADER
    put32(out, image.width);
    put32(out, image.height);  // positive: bottom row first
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);  // uncompressed
    put32(out, dataBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = &image.rgb[static_cast<size_t>(y) * image.width * 3];
        for (int x = 0; x < image.width; ++x) {
            out.push_back(row[x * 3 + 2]);  // BMP stores blue, green, red
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3 + 0]);
        }
        for (uint32_t pad = image.width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return writeFile(path, out);
}

bool writeWav(const std::string& path, const std::vector<double>& samples, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field, 8 bytes of the 44-byte header, which
    // gives 36 plus the samples.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, sampleRate);
    // Bytes per second, at two bytes for each mono sample.
    put32(out, sampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (double s : samples) {
        double v = s < -1.0 ? -1.0 : (s > 1.0 ? 1.0 : s);
        // Rounds to nearest on a symmetric scale: 1.0 gives 32767 and -1.0 gives -32767, so -32768
        // is not produced.
        int32_t q = static_cast<int32_t>(std::floor(v * 32767.0 + 0.5));
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return writeFile(path, out);
}

// Straight RGBA bytes, top row first.
static std::vector<uint8_t> straightRgba(const Canvas& canvas) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(canvas.width()) * canvas.height() * 4);
    // Canvas row 0 is the bottom one, so counting down puts the top row first.
    for (int y = canvas.height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float* p = canvas.at(x, y);
            uint8_t alpha = toByte(p[3]);
            // Canvas colour is premultiplied, so dividing by coverage restores it: 0.2 at coverage
            // 0.4 becomes 0.5, stored as 128. Pixels whose alpha rounds to 0 are written black,
            // which also avoids dividing by zero.
            for (int i = 0; i < 3; ++i) out.push_back(alpha == 0 ? 0 : toByte(p[i] / p[3]));
            out.push_back(alpha);
        }
    }
    return out;
}

// Most significant byte first, the order PNG and zlib use, unlike put32.
static void putBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 255);
}

static uint32_t crc32(const uint8_t* data, size_t size) {
    static uint32_t table[256];
    // The table is filled on the first call. Entry 1 serves as the marker because entry 0 is zero
    // even once filled.
    if (table[1] == 0) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 255] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

static void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    // The length counts the data alone, whereas the checksum below covers the four type letters
    // and the data but not the length.
    putBig32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32(&out[start], out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks: the icons are small, and this
// needs no compressor.
static std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so empty input still yields the final block that a deflate
    // stream must have.
    do {
        // A stored block's length field has 16 bits, so 70000 bytes are split into 65535 and 4465.
        size_t size = std::min<size_t>(raw.size() - at, 65535);
        out.push_back(at + size == raw.size() ? 1 : 0);  // last block?
        put16(out, static_cast<uint32_t>(size));
        // The length is repeated with its bits inverted, which lets a decoder detect a damaged
        // block.
        put16(out, static_cast<uint32_t>(~size & 0xffff));
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + size);
        at += size;
    } while (at < raw.size());
    // The checksum is taken over the raw bytes, not the block headers, and is appended big-endian.
    uint32_t a = 1, b = 0;  // Adler-32
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

static std::vector<uint8_t> pngBytes(const Canvas& canvas) {
    const std::vector<uint8_t> rgba = straightRgba(canvas);
    const size_t rowBytes = static_cast<size_t>(canvas.width()) * 4;
    std::vector<uint8_t> raw;
    for (int y = 0; y < canvas.height(); ++y) {
        // Every PNG row begins with a filter byte, so a row takes 4 * width + 1 bytes before
        // compression.
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rgba.begin() + y * rowBytes, rgba.begin() + (y + 1) * rowBytes);
    }
    std::vector<uint8_t> header;
    putBig32(header, canvas.width());
    putBig32(header, canvas.height());
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, const Canvas& canvas) { return writeFile(path, pngBytes(canvas)); }

// An icon directory whose images are PNGs, as Windows reads them since Vista.
bool writeIco(const std::string& path, const std::vector<Canvas>& sizes) {
    // The images are encoded first because the directory, which precedes them, needs their sizes
    // and offsets.
    std::vector<std::vector<uint8_t>> images;
    for (const Canvas& canvas : sizes) images.push_back(pngBytes(canvas));
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // an icon
    put16(out, static_cast<uint32_t>(images.size()));
    // The first image follows the 6-byte header and one 16-byte entry per image: with three images
    // it starts at 54.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<uint8_t>(sizes[i].width() & 255));  // 256 is written as 0
        out.push_back(static_cast<uint8_t>(sizes[i].height() & 255));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    // Must keep the order of the directory entries, whose offsets were added up in that order.
    for (const std::vector<uint8_t>& image : images) out.insert(out.end(), image.begin(), image.end());
    return writeFile(path, out);
}

bool writeBmpWithAlpha(const std::string& path, const Canvas& canvas) {
    const std::vector<uint8_t> rgba = straightRgba(canvas);
    const uint32_t dataBytes = static_cast<uint32_t>(rgba.size());
    const uint32_t headerBytes = 14 + 108;  // file header, BITMAPV4HEADER
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, headerBytes + dataBytes);
    put32(out, 0);
    put32(out, headerBytes);
    put32(out, 108);
    put32(out, canvas.width());
    put32(out, canvas.height());  // positive: bottom row first
    put16(out, 1);
    put16(out, 32);
    put32(out, 3);  // BI_BITFIELDS: the masks below
    put32(out, dataBytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0x00ff0000);  // red
    put32(out, 0x0000ff00);  // green
    put32(out, 0x000000ff);  // blue
    put32(out, 0xff000000);  // alpha
    put32(out, 0x73524742);  // 'sRGB'
    out.resize(out.size() + 36 + 12, 0);  // end points and gamma, unused with sRGB
    // straightRgba gives the top row first, so the rows are walked backwards to suit the positive
    // height. Four-byte pixels need no row padding.
    for (int y = canvas.height() - 1; y >= 0; --y) {
        const uint8_t* row = &rgba[static_cast<size_t>(y) * canvas.width() * 4];
        for (int x = 0; x < canvas.width(); ++x) {
            // Blue, green, red, alpha is how the masks above lay out a little-endian 32-bit pixel.
            out.insert(out.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4 + 0], row[x * 4 + 3]});
        }
    }
    return writeFile(path, out);
}

// Bytes go out unchanged, without newline translation or a terminating zero.
bool writeText(const std::string& path, const std::string& text) {
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace art
