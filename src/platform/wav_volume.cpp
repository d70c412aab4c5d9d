/*
 * Scales the samples of a PCM WAV image in place to a percentage of their level. The chunk walk
 * finds the sample width and the data first, and no byte changes until both are accepted, so a
 * false return leaves the buffer as it was.
 */
#include "platform/wav_volume.h"

#include <cstddef>
#include <cstring>

namespace {

uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool scaleWavVolume(std::vector<uint8_t>& wav, int volume) {
    if (volume < 0) volume = 0;
    if (volume > 100) volume = 100;
    const size_t size = wav.size();
    if (size < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        return false;

    // The chunks after the header, each an id, a length and the length's bytes, padded to even.
    int bits = 0;
    size_t dataAt = 0;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= size;) {
        const uint8_t* chunk = wav.data() + at;
        const size_t length = readU32(chunk + 4);
        // Compared by subtraction because at + 8 + length could wrap where size_t has 32 bits.
        if (length > size - at - 8) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || readU16(chunk + 8) != 1) return false;  // PCM only
            bits = readU16(chunk + 8 + 14);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The walk ends here, so a format chunk placed after the data leaves bits at 0 and the
            // file is refused.
            dataAt = at + 8;
            dataSize = length;
            break;
        }
        at += 8 + length + (length & 1);
    }
    if (dataAt == 0 || (bits != 8 && bits != 16)) return false;

    uint8_t* samples = wav.data() + dataAt;
    if (bits == 8) {  // unsigned, silence at 128
        // At volume 50 a sample of 28 lies 100 below silence and becomes 78.
        for (size_t i = 0; i < dataSize; ++i) samples[i] = static_cast<uint8_t>(128 + (samples[i] - 128) * volume / 100);
    } else {  // signed little-endian
        // An odd last byte is left unscaled.
        for (size_t i = 0; i + 1 < dataSize; i += 2) {
            const int value = static_cast<int16_t>(readU16(samples + i)) * volume / 100;
            samples[i] = static_cast<uint8_t>(value & 0xFF);
            samples[i + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
        }
    }
    return true;
}
