// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/wav_guard.h"

#include <cmath>
#include <cstring>

// Walks the chunks of a WAV file held in memory and returns the first reason to refuse it, or null
// when it passes. The walk settles where the format and the data lie; the fields are then copied
// to a local layout, an extensible format is replaced by the one inside it, and the sizes give a
// frame count that limits the duration. The order matters, since later reads and divisions rest on
// earlier checks. The caller's layout is written only on success.
static uint32_t readU16(const unsigned char* p) { return p[0] | (p[1] << 8); }

static uint32_t readU32(const unsigned char* p) {
    // Widened before shifting, so a top byte of 0x80 or more does not land in an int's sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The tail the extensible format's sub-format carries after its two-byte format tag.
static const unsigned char SUBFORMAT_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

// Float samples louder than this are no sound anyone made, and near the float's limit the
// resampler's sums would overflow.
static constexpr float LOUDEST_FLOAT = 1000.0f;

const char* wavProblem(const unsigned char* file, std::size_t size, WavLayout* layout) {
    if (size > WAV_MAX_FILE_BYTES) return "file too large";
    // The size test comes first because the comparisons read the first 12 bytes.
    if (size < 12 || std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0)
        return "not a RIFF/WAVE file";

    // The first format chunk, and the first data chunk after it, as the decoder takes them.
    const unsigned char* format = nullptr;
    uint32_t formatBytes = 0;
    uint64_t dataOffset = 0, dataBytes = 0;
    bool dataFound = false;
    uint64_t at = 12;
    while (at + 8 <= size && !dataFound) {
        const uint32_t chunkBytes = readU32(file + at + 4);
        // The loop condition leaves at least 8 bytes here, so the subtraction cannot wrap.
        if (chunkBytes > size - (at + 8)) return "a chunk runs past the end of the file";
        // A second format chunk, or a data chunk ahead of the format, is stepped over like an
        // unknown one.
        if (std::memcmp(file + at, "fmt ", 4) == 0 && !format) {
            format = file + at + 8;
            formatBytes = chunkBytes;
        } else if (std::memcmp(file + at, "data", 4) == 0 && format) {
            dataOffset = at + 8;
            dataBytes = chunkBytes;
            dataFound = true;
        }
        // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14. The sum
        // is 64-bit, so a huge length cannot wrap it.
        at += 8 + uint64_t{chunkBytes} + (chunkBytes & 1);
    }
    if (!format) return "no format chunk";
    if (!dataFound) return "no data chunk after the format chunk";
    if (formatBytes < 16) return "format chunk too short";

    WavLayout out = {};
    out.format = static_cast<uint16_t>(readU16(format));
    out.channels = static_cast<uint16_t>(readU16(format + 2));
    out.rate = readU32(format + 4);
    out.blockAlign = static_cast<uint16_t>(readU16(format + 12));
    out.bitsPerSample = static_cast<uint16_t>(readU16(format + 14));
    out.dataOffset = dataOffset;
    out.dataBytes = dataBytes;
    if (out.format == WAV_EXTENSIBLE) {
        // The tail ends at byte 26 + 14 = 40, hence the length test before the comparison.
        if (formatBytes < 40 || std::memcmp(format + 26, SUBFORMAT_TAIL, sizeof SUBFORMAT_TAIL) != 0)
            return "unsupported extensible format";
        out.format = static_cast<uint16_t>(readU16(format + 24));
        if (out.format != WAV_PCM && out.format != WAV_FLOAT) return "unsupported extensible format";
    }

    if (out.channels < 1 || out.channels > 2) return "not one or two channels";
    if (out.rate < WAV_MIN_RATE || out.rate > WAV_MAX_RATE) return "rate outside 8000 to 96000 Hz";

    const uint32_t channels = out.channels, blockAlign = out.blockAlign, bits = out.bitsPerSample;
    switch (out.format) {
    case WAV_PCM:
    case WAV_FLOAT:
        if (out.format == WAV_PCM ? (bits != 8 && bits != 16 && bits != 24 && bits != 32) : bits != 32)
            return "unsupported bits per sample";
        // Two channels of 16 bits need 2 * 16 / 8 = 4. Passing this also means blockAlign is not
        // zero for the division below, which drops an incomplete last frame.
        if (blockAlign != channels * bits / 8) return "block size does not match the sample size";
        out.frames = dataBytes / blockAlign;
        break;
    case WAV_IMA_ADPCM:
    case WAV_MS_ADPCM: {
        // A block holds a header per channel, then two samples a byte.
        const uint32_t header = out.format == WAV_IMA_ADPCM ? 4 : 7;
        const uint32_t headerFrames = out.format == WAV_IMA_ADPCM ? 1 : 2;
        if (bits != 4) return "unsupported bits per sample";
        // A block must be larger than its headers, or the subtraction below would wrap.
        if (blockAlign <= header * channels || blockAlign > WAV_MAX_BLOCK) return "ADPCM block size out of range";
        // For IMA, one channel and 256-byte blocks: 1 + 2 * (256 - 4) / 1 = 505 frames.
        const uint64_t framesPerBlock = headerFrames + uint64_t{2} * (blockAlign - header * channels) / channels;
        // Rounded up, so a cut-off last block counts as a full one: 600 bytes in blocks of 256
        // make 3.
        out.frames = (dataBytes + blockAlign - 1) / blockAlign * framesPerBlock;
        break;
    }
    default:
        return "unsupported sample format";
    }
    if (out.frames == 0) return "no samples";
    if (out.frames > uint64_t{WAV_MAX_SECONDS} * out.rate) return "longer than 10 seconds";

    if (out.format == WAV_FLOAT) {
        for (uint64_t i = 0; i + 4 <= dataBytes; i += 4) {
            const uint32_t word = readU32(file + dataOffset + i);
            float sample;
            std::memcpy(&sample, &word, sizeof sample);
            // Written as a negation so that NaN, which fails every such comparison, is refused
            // too.
            if (!(std::fabs(sample) <= LOUDEST_FLOAT)) return "a float sample that is not a finite, sane number";
        }
    }
    if (layout) *layout = out;
    return nullptr;
}
