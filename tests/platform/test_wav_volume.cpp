// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling a WAV file's samples for a sound call without a volume of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/wav_volume.h"

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A mono WAV: the header, an optional odd-sized chunk before "fmt ", then the samples.
std::vector<uint8_t> wav(int format, int bits, const std::vector<uint8_t>& samples, bool oddChunk = false) {
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    if (oddChunk) {
        for (char c : std::string("LIST")) out.push_back(static_cast<uint8_t>(c));
        put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});  // three bytes and the pad
    }
    for (char c : std::string("fmt ")) out.push_back(static_cast<uint8_t>(c));
    put32(out, 16);
    put16(out, static_cast<uint16_t>(format));
    put16(out, 1);
    put32(out, 8000);
    put32(out, static_cast<uint32_t>(8000 * bits / 8));
    put16(out, static_cast<uint16_t>(bits / 8));
    put16(out, static_cast<uint16_t>(bits));
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    put32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

std::vector<uint8_t> samplesOf(const std::vector<uint8_t>& file, size_t count) {
    return std::vector<uint8_t>(file.end() - static_cast<long>(count), file.end());
}

TEST(WavVolume, ScalesPcmSamplesTowardSilence) {
    struct Case {
        int bits;
        int volume;
        bool oddChunk;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    };
    const Case cases[] = {
        // 16-bit 1000, -1000, 32767 at half: 500, -500, 16383.
        {16, 50, false, {0xE8, 0x03, 0x18, 0xFC, 0xFF, 0x7F}, {0xF4, 0x01, 0x0C, 0xFE, 0xFF, 0x3F}},
        {16, 0, false, {0xE8, 0x03, 0x18, 0xFC}, {0, 0, 0, 0}},
        {16, 100, false, {0xE8, 0x03, 0x18, 0xFC}, {0xE8, 0x03, 0x18, 0xFC}},
        // 8-bit is unsigned around 128.
        {8, 50, false, {228, 28, 128}, {178, 78, 128}},
        {8, 50, true, {228, 28, 128}, {178, 78, 128}},  // found past an odd-sized chunk
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = wav(1, c.bits, c.in, c.oddChunk);
        EXPECT_TRUE(scaleWavVolume(file, c.volume));
        EXPECT_EQ(samplesOf(file, c.out.size()), c.out) << c.bits << " bits at " << c.volume;
    }
}

// Whatever the file holds, nothing is read or written outside it, and what cannot be scaled
// is left as it was.
TEST(WavVolume, LeavesWhatItCannotScale) {
    std::vector<uint8_t> truncated = wav(1, 16, {1, 2, 3, 4});
    truncated.resize(truncated.size() - 2);  // the data chunk claims more than there is
    std::vector<uint8_t> hugeChunk = wav(1, 16, {1, 2});
    hugeChunk[16] = 0xFF;  // the fmt chunk's length
    hugeChunk[17] = 0xFF;
    hugeChunk[18] = 0xFF;
    hugeChunk[19] = 0xFF;
    const std::vector<uint8_t> cases[] = {
        {},
        {'R', 'I', 'F', 'F'},
        {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '},
        wav(3, 32, {0, 0, 0x80, 0x3F}),  // float samples
        wav(1, 24, {1, 2, 3}),
        truncated,
        hugeChunk,
    };
    for (const std::vector<uint8_t>& c : cases) {
        std::vector<uint8_t> file = c;
        EXPECT_FALSE(scaleWavVolume(file, 50)) << c.size() << " bytes";
        EXPECT_EQ(file, c);
    }
}

}  // namespace
