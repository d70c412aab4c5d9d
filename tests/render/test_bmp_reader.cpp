// Reading BMP files into the image record: what a good file gives, and what a missing or
// crafted one gives instead (a box on stderr and no image, never a crash).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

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
    const std::string unknown = "Error: Unknown DIB file format.\n";
    const std::string conversion = "Error: Image file conversion error.\n";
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
    const std::string text = "just some text, not a picture";

    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        std::string message;
    } cases[] = {
        {"empty file", {}, unknown},
        {"not a BMP", std::vector<unsigned char>(text.begin(), text.end()), unknown},
        {"unknown info header", with([](BmpBytes& b) { b.infoSize = 64; }), unknown},
        {"truncated pixel rows", truncated, conversion},
        {"truncated header", headerOnly, conversion},
        {"huge claimed size", with([](BmpBytes& b) { b.width = b.height = 100000; }), conversion},
        {"height of INT_MIN", with([](BmpBytes& b) { b.height = INT_MIN; }), conversion},
        {"zero width", with([](BmpBytes& b) { b.width = 0; }), conversion},
        {"run-length compression", with([](BmpBytes& b) { b.compression = 1; }), conversion},
        {"bit-field compression", with([](BmpBytes& b) { b.compression = 3; }), conversion},
        {"palette of 1000 entries", with([](BmpBytes& b) { b.bitsPerPixel = 8; b.coloursUsed = 1000; }), conversion},
        {"palette past the end", with([](BmpBytes& b) { b.bitsPerPixel = 8; b.coloursUsed = 200; }), conversion},
        {"pixels offset past the end", with([](BmpBytes& b) { b.pixelOffsetChange = 1000; }), conversion},
        {"pixels offset inside the header", with([](BmpBytes& b) { b.pixelOffsetChange = -30; }), conversion},
        {"12 bits per pixel", with([](BmpBytes& b) { b.bitsPerPixel = 12; }), conversion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("crafted.BMP", c.bytes);
        testing::internal::CaptureStderr();
        RgbImage* image = loadImage("crafted.BMP");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(image, nullptr);
        freeImage(image);
    }

    testing::internal::CaptureStderr();
    EXPECT_EQ(loadImage("Zelvorantes/missing.BMP"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Error al abrir el archivo Zelvorantes/missing.BMP\n");

    // A path too long for the 256-byte message is cut in the message, not written past it.
    const std::string longPath(300, 'x');
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadImage(longPath.c_str()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: " + ("Error al abrir el archivo " + longPath).substr(0, 255) + "\n");
}

TEST(BmpReader, SidesUpTo4096AreRead) {
    ScratchDir dir;
    const struct {
        int32_t width, height;
        bool read;
    } cases[] = {{4096, 1, true}, {4097, 1, false}, {1, 4096, true}, {1, 4097, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        BmpBytes bmp;
        bmp.width = c.width;
        bmp.height = c.height;
        bmp.pixels.assign(static_cast<std::size_t>((c.width * 3 + 3) / 4 * 4) * c.height, 0x80);
        writeBytes("side.BMP", bmp.bytes());
        testing::internal::CaptureStderr();
        RgbImage* image = loadImage("side.BMP");
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(image != nullptr, c.read) << message;
        freeImage(image);
    }
}
