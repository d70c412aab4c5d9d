// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/wav_volume.h"

#include "files/wav_guard.h"

namespace {

uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool scaleWavVolume(std::vector<uint8_t>& wav, int volume) {
    if (volume < 0) volume = 0;
    if (volume > 100) volume = 100;
    // The chunks are walked once, by the guard every WAV passes; only its PCM is scaled here.
    WavLayout layout{};
    if (wavProblem(wav.data(), wav.size(), &layout) != nullptr) return false;
    if (layout.format != WAV_PCM || (layout.bitsPerSample != 8 && layout.bitsPerSample != 16)) return false;

    uint8_t* samples = wav.data() + layout.dataOffset;
    const uint64_t dataSize = layout.dataBytes;
    if (layout.bitsPerSample == 8) {  // unsigned, silence at 128
        for (uint64_t i = 0; i < dataSize; ++i) samples[i] = static_cast<uint8_t>(128 + (samples[i] - 128) * volume / 100);
    } else {  // signed little-endian
        for (uint64_t i = 0; i + 1 < dataSize; i += 2) {
            const int value = static_cast<int16_t>(readU16(samples + i)) * volume / 100;
            samples[i] = static_cast<uint8_t>(value & 0xFF);
            samples[i + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
        }
    }
    return true;
}
