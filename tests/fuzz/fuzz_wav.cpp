// SPDX-License-Identifier: GPL-3.0-or-later
// The sound reader on any bytes: the WAV check, SDL's decoder from memory, and the
// conversion to the device's format (44100 Hz, 16-bit stereo), without a device. What it
// gives is at most ten seconds of the device's sound.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ports/sdl/wav_sdl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    SDL_AudioSpec device;
    SDL_zero(device);
    device.freq = 44100;
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    std::vector<Uint8> samples;
    std::string reason;
    const bool played = decodeSound(data, size, device, samples, reason);
    // Ten seconds, and a little for the resampler's rounding.
    if (played && samples.size() > 44100u * 4 * 10 + 4096) std::abort();
    if (!played && !samples.empty()) std::abort();
    return 0;
}
