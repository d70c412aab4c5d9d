// SPDX-License-Identifier: GPL-3.0-or-later
// A check of a WAV file before any decoder sees it. Decoders of this format have allocated
// whatever a chunk header claims, have overflowed their own sizes converting very slow
// rates, and have met empty or NaN samples with undefined behaviour; so a file is refused
// unless it is a RIFF/WAVE file whose chunks lie inside it, with a format the platform
// converts (PCM of 8, 16, 24 or 32 bits, 32-bit float, IMA or MS ADPCM with a sane block
// size), one or two channels, 8000 to 96000 frames a second, between one frame and ten
// seconds of sound, and float samples that are finite numbers of a sane size.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint64_t WAV_MAX_FILE_BYTES = 16u << 20;  // ten seconds at 96000 Hz, stereo, 32 bits: 7.7 MB
constexpr uint32_t WAV_MIN_RATE = 8000;
constexpr uint32_t WAV_MAX_RATE = 96000;
constexpr uint32_t WAV_MAX_SECONDS = 10;
constexpr uint32_t WAV_MAX_BLOCK = 16384;  // ADPCM blocks; writers use 256 to 2048 bytes

enum WavFormat : uint16_t { WAV_PCM = 1, WAV_MS_ADPCM = 2, WAV_FLOAT = 3, WAV_IMA_ADPCM = 0x11, WAV_EXTENSIBLE = 0xfffe };

// What the file holds, once it has passed.
struct WavLayout {
    uint16_t format;  // a WavFormat, the extensible form resolved to PCM or float
    uint16_t channels;
    uint32_t rate;
    uint16_t bitsPerSample;
    uint16_t blockAlign;
    uint64_t frames;  // at most this many, for ADPCM
    uint64_t dataOffset;
    uint64_t dataBytes;
};

// file: the whole file. Returns null when it may be decoded (and fills *layout when given),
// otherwise what is wrong with it.
const char* wavProblem(const unsigned char* file, std::size_t size, WavLayout* layout = nullptr);
