// SPDX-License-Identifier: GPL-3.0-or-later
// Reading BMP files into the image record: what a good file gives, and what a missing or
// crafted one gives instead (a box on stderr and no image, never a crash).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../peak_memory.h"
#include "files/bmp_guard.h"
#include "render/bmp_bytes.h"
#include "render/offscreen.h"
#include "render/textures.h"

namespace {

// Pixel (x, y) of the 3 x 2 picture, y counted from the bottom: its red, green and blue
// bytes are 3k + 1, 3k + 2 and 3k + 3 with k = 3y + x, so the record must hold 1 .. 18.
unsigned char channel(int x, int y, int c) { return static_cast<unsigned char>(3 * (3 * y + x) + c + 1); }

// The 3 x 2 picture as a file stores it: rows bottom first unless top-down, padded to 4 bytes.
BmpBytes threeByTwo(uint16_t bits, bool topDown) {
    BmpBytes bmp;
    bmp.width = 3;
    bmp.height = topDown ? -2 : 2;
    bmp.bitsPerPixel = bits;
    if (bits == 8) bmp.coloursUsed = 6;
    if (bits == 8)
        for (int k = 0; k < 6; ++k)
            bmp.palette.push_back(static_cast<uint32_t>(channel(k % 3, k / 3, 0) << 16 |
                                                        channel(k % 3, k / 3, 1) << 8 | channel(k % 3, k / 3, 2)));
    for (int stored = 0; stored < 2; ++stored) {
        const int y = topDown ? 1 - stored : stored;
        std::size_t rowStart = bmp.pixels.size();
        for (int x = 0; x < 3; ++x) {
            if (bits == 8) {
                bmp.pixels.push_back(static_cast<unsigned char>(3 * y + x));
                continue;
            }
            bmp.pixels.push_back(channel(x, y, 2));
            bmp.pixels.push_back(channel(x, y, 1));
            bmp.pixels.push_back(channel(x, y, 0));
            if (bits == 32) bmp.pixels.push_back(0);
        }
        while ((bmp.pixels.size() - rowStart) % 4 != 0) bmp.pixels.push_back(0);
    }
    return bmp;
}

void freeImage(RgbImage* image) {
    if (!image) return;
    std::free(image->pixels);
    std::free(image);
}

// The record's bytes, or nothing when the file was refused.
std::vector<unsigned char> pixelsOf(const char* path) {
    RgbImage* image = dibImageLoad(path);
    if (!image) return {};
    std::vector<unsigned char> bytes(image->pixels,
                                     image->pixels + std::size_t{3} * image->pixelWidth * image->pixelHeight);
    freeImage(image);
    return bytes;
}

// A picture as ImageMagick takes it in: a binary PPM, top row first.
void writePpm(const std::string& path, int width, int height, const std::function<Rgb(int, int)>& texel) {
    std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = texel(x, y);
            bytes += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
        }
    writeBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

int convert(const std::string& arguments) { return std::system(("convert " + arguments + " 2>&1").c_str()); }

// Bits per pixel and compression as a file's header gives them (the old header has none).
std::pair<int, int> storedForm(const std::vector<unsigned char>& file) {
    if (file.size() < 34) return {-1, -1};
    if (file[14] == 12) return {file[24], 0};
    return {file[28], file[30]};
}

}  // namespace

TEST(BmpReader, GivesTightRowsBottomFirstWhateverTheStoredForm) {
    ScratchDir dir;
    const struct {
        const char* name;
        uint16_t bits;
        bool topDown;
    } cases[] = {
        {"24 bits", 24, false},
        {"24 bits, top-down", 24, true},
        {"8 bits with a palette", 8, false},
        {"32 bits", 32, false},
    };
    std::vector<unsigned char> expected;
    for (int i = 1; i <= 18; ++i) expected.push_back(static_cast<unsigned char>(i));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("picture.BMP", threeByTwo(c.bits, c.topDown).bytes());
        testing::internal::CaptureStderr();
        RgbImage* image = loadImage("picture.BMP");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth, 3);
        EXPECT_EQ(image->pixelHeight, 2);
        EXPECT_EQ(std::vector<unsigned char>(image->pixels, image->pixels + 18), expected);
        freeImage(image);
    }
}

TEST(BmpReader, RefusesMissingAndCraftedFilesWithTheirMessage) {
    ScratchDir dir;
    const std::string unknown = "Error: Unknown DIB file format. (crafted.BMP: ";
    const std::string conversion = "Error: Image file conversion error. (crafted.BMP: ";
    const BmpBytes good = threeByTwo(24, false);

    auto with = [&](auto change) {
        BmpBytes bmp = good;
        change(bmp);
        return bmp.bytes();
    };
    std::vector<unsigned char> truncated = good.bytes();
    truncated.resize(truncated.size() - 5);
    std::vector<unsigned char> headerOnly = good.bytes();
    headerOnly.resize(30);
    std::vector<unsigned char> masksCut = with([](BmpBytes& b) { b.bitsPerPixel = 16; b.compression = 3; b.pixels.clear(); });
    masksCut.resize(14 + 40 + 6);
    const std::string text = "just some text, not a picture";

    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        std::string message;
    } cases[] = {
        {"empty file", {}, unknown + "not a BMP file)"},
        {"not a BMP", std::vector<unsigned char>(text.begin(), text.end()), unknown + "not a BMP file)"},
        {"unknown info header", with([](BmpBytes& b) { b.infoSize = 64; }), unknown + "unknown info header size)"},
        {"truncated pixel rows", truncated, conversion + "pixel rows run past the end of the file)"},
        {"truncated header", headerOnly, conversion + "file ends inside its header)"},
        {"bit-field masks cut off", masksCut, conversion + "file ends inside its colour masks)"},
        {"huge claimed size", with([](BmpBytes& b) { b.width = b.height = 100000; }), conversion + "a side larger than 2048)"},
        {"height of INT_MIN", with([](BmpBytes& b) { b.height = INT_MIN; }), conversion + "a side larger than 2048)"},
        {"zero width", with([](BmpBytes& b) { b.width = 0; }), conversion + "a side of zero or less)"},
        {"run-length coding at 24 bits", with([](BmpBytes& b) { b.compression = 1; }), conversion + "unsupported compression)"},
        {"bit fields at 24 bits", with([](BmpBytes& b) { b.compression = 3; }), conversion + "unsupported compression)"},
        {"embedded JPEG", with([](BmpBytes& b) { b.compression = 4; }), conversion + "unsupported compression)"},
        {"palette of 1000 entries", with([](BmpBytes& b) { b.bitsPerPixel = 8; b.coloursUsed = 1000; }),
         conversion + "palette larger than its depth allows)"},
        {"17 colours at 4 bits", with([](BmpBytes& b) { b.bitsPerPixel = 4; b.coloursUsed = 17; }),
         conversion + "palette larger than its depth allows)"},
        {"palette past the end", with([](BmpBytes& b) { b.bitsPerPixel = 8; b.coloursUsed = 200; }),
         conversion + "palette runs past the end of the file)"},
        {"pixels offset past the end", with([](BmpBytes& b) { b.pixelOffsetChange = 1000; }),
         conversion + "pixel offset outside the file's pixel area)"},
        {"pixels offset inside the header", with([](BmpBytes& b) { b.pixelOffsetChange = -30; }),
         conversion + "pixel offset outside the file's pixel area)"},
        {"12 bits per pixel", with([](BmpBytes& b) { b.bitsPerPixel = 12; }), conversion + "unsupported bits per pixel)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("crafted.BMP", c.bytes);
        testing::internal::CaptureStderr();
        RgbImage* image = loadImage("crafted.BMP");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message + "\n");
        EXPECT_EQ(image, nullptr);
        freeImage(image);
        // The check alone, from the file's first bytes and its size, says the same.
        const char* reason = "";
        const char* text = bmpFileProblem("crafted.BMP", &reason);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string("Error: ") + text + " (crafted.BMP: " + reason + ")", c.message);
    }

    testing::internal::CaptureStderr();
    EXPECT_EQ(loadImage("Zelvorantes/missing.BMP"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Error al abrir el archivo Zelvorantes/missing.BMP (No such file or directory)\n");

    // A path too long for the 256-byte message is cut in the message, not written past it.
    const std::string longPath(300, 'x');
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadImage(longPath.c_str()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: " + ("Error al abrir el archivo " + longPath).substr(0, 255) + " (File name too long)\n");
}

// A FIFO, a folder or a device in place of a picture is reported as a missing file is, at
// once: opening a FIFO that nobody writes would otherwise wait for ever.
TEST(BmpReader, OpensOnlyRegularFiles) {
    ScratchDir dir;
    ASSERT_EQ(mkfifo("fifo.BMP", 0600), 0);
    std::filesystem::create_directory("folder.BMP");
    for (const char* path : {"fifo.BMP", "folder.BMP", "/dev/zero"}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadImage(path), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Error: Error al abrir el archivo ") + path + " (not a regular file)\n");
    }
}

TEST(BmpReader, SidesUpTo2048AreRead) {
    ScratchDir dir;
    const struct {
        int32_t width, height;
        bool read;
    } cases[] = {{2048, 1, true}, {2049, 1, false}, {1, 2048, true}, {1, -2049, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        BmpBytes bmp;
        bmp.width = c.width;
        bmp.height = c.height;
        bmp.pixels.assign(static_cast<std::size_t>((c.width * 3 + 3) / 4 * 4) * std::abs(c.height), 0x80);
        writeBytes("side.BMP", bmp.bytes());
        testing::internal::CaptureStderr();
        RgbImage* image = loadImage("side.BMP");
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(image != nullptr, c.read) << message;
        freeImage(image);
    }
}

// Every stored form an editor writes gives the same picture as the 24-bit file of the same
// picture. The files come from ImageMagick; the colours of the 16-bit forms are ones that
// 5 or 6 bits hold exactly.
TEST(BmpReader, EveryStoredFormGivesTheSamePictureAsIts24BitTwin) {
    ScratchDir dir;
    writePpm("two.ppm", 13, 5, [](int x, int y) { return (x * y + x) % 3 == 0 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; });
    writePpm("eight.ppm", 16, 6, [](int x, int y) {
        const int k = (x + 2 * y) % 8;
        return Rgb{k & 1 ? 255 : 0, k & 2 ? 255 : 0, k & 4 ? 255 : 0};
    });
    writePpm("many.ppm", 13, 7, [](int x, int y) { return Rgb{19 * x, 36 * y, (x * y * 7) % 256}; });

    const struct {
        const char* name;
        const char* source;
        const char* options;
        int bits, compression;
    } cases[] = {
        {"1 bit", "two", "-type bilevel BMP3:", 1, 0},
        {"1 bit, old header", "two", "-type bilevel BMP2:", 1, 0},
        {"4 bits", "eight", "-type palette BMP3:", 4, 0},
        {"8 bits", "many", "-type palette -compress none BMP3:", 8, 0},
        {"8 bits run-length coded", "many", "-type palette -compress RLE BMP3:", 8, 1},
        {"8 bits run-length coded, few colours", "eight", "-type palette -compress RLE BMP3:", 8, 1},
        {"16 bits 5-6-5", "eight", "-define bmp:subtype=RGB565 BMP:", 16, 3},
        {"16 bits 5-5-5", "eight", "-define bmp:subtype=RGB555 BMP:", 16, 3},
        {"32 bits in bit fields", "many", "-alpha set -define bmp:subtype=ARGB8888 BMP:", 32, 3},
        {"24 bits, old header", "many", "BMP2:", 24, 0},
    };
    for (const char* source : {"two", "eight", "many"})
        ASSERT_EQ(convert(std::string(source) + ".ppm -type truecolor BMP3:" + source + ".BMP"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(convert(std::string(c.source) + ".ppm " + c.options + "form.BMP"), 0);
        std::ifstream in("form.BMP", std::ios::binary);
        const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(storedForm(file), std::make_pair(c.bits, c.compression));  // the form the case names

        const std::vector<unsigned char> twin = pixelsOf((std::string(c.source) + ".BMP").c_str());
        ASSERT_FALSE(twin.empty());
        testing::internal::CaptureStderr();
        EXPECT_EQ(pixelsOf("form.BMP"), twin);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// 16 and 32 bits a pixel: each field, by its mask, spread over 0..255 with its top value
// at 255. A 40-byte header is followed by its three masks.
TEST(BmpReader, MaskedFieldsSpreadOverAByte) {
    ScratchDir dir;
    auto masked = [](uint16_t bits, uint32_t compression, std::vector<uint32_t> masks, std::vector<uint32_t> pixels) {
        BmpBytes bmp;
        bmp.width = static_cast<int32_t>(pixels.size());
        bmp.height = 1;
        bmp.bitsPerPixel = bits;
        bmp.compression = compression;
        bmp.palette = masks;  // written as the 32-bit words after the header, as masks are
        for (uint32_t p : pixels)
            for (int b = 0; b < bits / 8; ++b) bmp.pixels.push_back(static_cast<unsigned char>(p >> (8 * b)));
        while (bmp.pixels.size() % 4 != 0) bmp.pixels.push_back(0);
        return bmp.bytes();
    };
    const struct {
        const char* name;
        std::vector<unsigned char> file;
        std::vector<unsigned char> expected;
    } cases[] = {
        {"16 bits, 5-5-5 by default", masked(16, 0, {}, {0x7fff, 0x7c00, 0x0010}),
         {255, 255, 255, 255, 0, 0, 0, 0, 132}},
        {"16 bits, 5-6-5 in bit fields", masked(16, 3, {0xf800, 0x07e0, 0x001f}, {0xf800, 0x0400, 0x001f}),
         {255, 0, 0, 0, 130, 0, 0, 0, 255}},
        {"32 bits, 10-10-10 in bit fields", masked(32, 3, {0x3ff00000, 0x000ffc00, 0x3ff}, {0x3ff00000, 0x200, 0xffc00}),
         {255, 0, 0, 0, 0, 128, 0, 255, 0}},
        {"a mask of nothing gives nothing", masked(16, 3, {0, 0x07e0, 0}, {0xffff}), {0, 255, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("masked.BMP", c.file);
        EXPECT_EQ(pixelsOf("masked.BMP"), c.expected);
    }
}

// Run-length streams, 4 and 8 bits: what a good one gives, and that a hostile one (runs past
// the row, moves past the picture, a literal run cut off by the file's end, an index past
// the palette, no end mark) writes nothing outside the picture and leaves black where it
// wrote nothing.
TEST(BmpReader, RunLengthStreamsStayInsideThePicture) {
    ScratchDir dir;
    const uint32_t red = 0xff0000, green = 0x00ff00, blue = 0x0000ff;
    auto coded = [&](uint16_t bits, int32_t height, std::vector<unsigned char> stream) {
        BmpBytes bmp;
        bmp.width = 4;
        bmp.height = height;
        bmp.bitsPerPixel = bits;
        bmp.compression = bits == 4 ? 2 : 1;
        bmp.coloursUsed = 4;
        bmp.palette = {0, red, green, blue};
        bmp.pixels = std::move(stream);
        return bmp.bytes();
    };
    using Bytes = std::vector<unsigned char>;
    const Bytes R = {255, 0, 0}, G = {0, 255, 0}, B = {0, 0, 255}, K = {0, 0, 0};
    auto rows = [](std::initializer_list<Bytes> pixels) {
        Bytes out;
        for (const Bytes& p : pixels) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const struct {
        const char* name;
        Bytes file;
        Bytes expected;  // bottom row first; empty: anything of the right size
    } cases[] = {
        {"4 bits: a run, an end of row, a literal run, the end",
         coded(4, 2, {3, 0x12, 0, 0, 0, 4, 0x30, 0x21, 0, 1}), rows({R, G, R, K, B, K, G, R})},
        {"8 bits, stored top row first", coded(8, -2, {2, 3, 0, 0, 0, 3, 1, 2, 1, 0, 0, 1}),
         rows({R, G, R, K, B, B, K, K})},
        {"a move, then a run", coded(8, 2, {0, 2, 1, 1, 2, 2, 0, 1}), rows({K, K, K, K, K, G, G, K})},
        {"an index past the palette is black", coded(8, 2, {4, 200, 0, 0, 4, 1}), rows({K, K, K, K, R, R, R, R})},
        {"runs far past the row's end", coded(8, 2, {255, 1, 255, 2, 255, 3, 0, 0, 255, 1}), {}},
        {"a move far past the picture", coded(8, 2, {0, 2, 255, 255, 9, 3, 0, 2, 255, 0, 9, 3}), {}},
        {"a literal run cut off by the file's end", coded(8, 2, {0, 255, 1, 2, 3}), {}},
        {"a 4-bit literal run cut off by the file's end", coded(4, 2, {0, 255, 0x12}), {}},
        {"a command cut off by the file's end", coded(8, 2, {0, 2, 1}), {}},
        {"end of row far past the picture", coded(8, 2, Bytes(2000, 0)), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("coded.BMP", c.file);
        const Bytes pixels = pixelsOf("coded.BMP");
        ASSERT_EQ(pixels.size(), 4u * 2 * 3);
        if (!c.expected.empty()) {
            EXPECT_EQ(pixels, c.expected);
        }
    }

    // Outside a stream too, an index past a short palette reads as black.
    BmpBytes indexed;
    indexed.width = 4;
    indexed.height = 1;
    indexed.bitsPerPixel = 8;
    indexed.coloursUsed = 2;
    indexed.palette = {red, blue};
    indexed.pixels = {1, 0, 2, 255};
    writeBytes("indexed.BMP", indexed.bytes());
    EXPECT_EQ(pixelsOf("indexed.BMP"), rows({B, R, K, K}));
}

// Reading the largest picture and files that claim far more never takes the reader past
// 200 MB; measured in a child process, which has only this to do.
TEST(BmpReader, MemoryStaysBoundedWhateverTheFileClaims) {
    ScratchDir dir;
    BmpBytes largest;
    largest.width = largest.height = 2048;
    largest.pixels.assign(std::size_t{2048} * 2048 * 3, 0x40);
    writeBytes("largest.BMP", largest.bytes());
    BmpBytes claims;
    claims.width = claims.height = 2048;
    claims.bitsPerPixel = 8;
    claims.compression = 1;
    claims.coloursUsed = 2;
    claims.palette = {0, 0xffffff};
    claims.pixels = {0, 1};
    writeBytes("claims.BMP", claims.bytes());
    claims.width = claims.height = 1 << 30;
    writeBytes("huge.BMP", claims.bytes());

    const long peak = childPeakKilobytes([] {
        for (const char* path : {"largest.BMP", "claims.BMP", "huge.BMP"}) freeImage(dibImageLoad(path));
    });
    EXPECT_GE(peak, 0) << "the child did not end normally";
    EXPECT_LT(peak, 200 * 1024) << "kilobytes";
}
