// SPDX-License-Identifier: GPL-3.0-or-later
// BMP files built byte by byte, so that a test can state exactly which header field is
// wrong in a crafted file.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct BmpBytes {
    uint32_t infoSize = 40;
    int32_t width = 2;
    int32_t height = 2;  // negative: rows stored top to bottom
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> palette;       // 0x00RRGGBB entries, written after the header
    std::vector<unsigned char> pixels;   // the rows as stored, padding included
    int64_t pixelOffsetChange = 0;       // moves the pixel offset the header gives

    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> out;
        auto u16 = [&](uint32_t v) { out.push_back(v & 0xff); out.push_back((v >> 8) & 0xff); };
        auto u32 = [&](uint32_t v) { u16(v & 0xffff); u16(v >> 16); };
        const uint32_t offset = 14 + infoSize + 4 * static_cast<uint32_t>(palette.size());
        out.push_back('B');
        out.push_back('M');
        u32(offset + static_cast<uint32_t>(pixels.size()));
        u32(0);
        u32(static_cast<uint32_t>(offset + pixelOffsetChange));
        u32(infoSize);
        u32(static_cast<uint32_t>(width));
        u32(static_cast<uint32_t>(height));
        u16(1);
        u16(bitsPerPixel);
        u32(compression);
        u32(static_cast<uint32_t>(pixels.size()));
        u32(2835);
        u32(2835);
        u32(coloursUsed);
        u32(0);
        out.resize(14 + infoSize, 0);
        for (uint32_t entry : palette) {
            out.push_back(entry & 0xff);          // blue
            out.push_back((entry >> 8) & 0xff);   // green
            out.push_back((entry >> 16) & 0xff);  // red
            out.push_back(0);
        }
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}
