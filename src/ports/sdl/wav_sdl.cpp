// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/sdl/wav_sdl.h"

#include <climits>
#include <cstring>
#include <new>

#include "files/data_file.h"
#include "files/wav_guard.h"

// Ten seconds of 96000 Hz stereo float, converted with room for the converter's own steps.
static constexpr uint64_t MAX_CONVERSION_BYTES = 64u << 20;

// Turns decoded, which stays the caller's to free, from spec's format into the device's. A
// bad_alloc from growing samples passes up to decodeSound.
static bool convert(const SDL_AudioSpec& spec, const Uint8* decoded, Uint32 length, const SDL_AudioSpec& device,
                    std::vector<Uint8>& samples, std::string& reason) {
    if (decoded == nullptr || length == 0) {
        reason = "no samples";
        return false;
    }
    SDL_AudioCVT cvt;
    const int needed =
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, device.format, device.channels, device.freq);
    if (needed < 0) {
        reason = SDL_GetError();
        return false;
    }
    // Zero means the two formats already match, so the bytes are copied as they are.
    if (needed == 0) {
        samples.assign(decoded, decoded + length);
        return true;
    }
    // The converter works in place in a buffer len_mult times the input; its sizes are ints.
    const uint64_t bufferBytes = uint64_t{length} * static_cast<uint64_t>(cvt.len_mult);
    const double outputBytes = static_cast<double>(length) * cvt.len_ratio;
    // With a len_mult of 8, an input of 8 MB gives a buffer of exactly 64 MB and passes this
    // limit; one byte more is refused.
    if (cvt.len_mult <= 0 || bufferBytes > MAX_CONVERSION_BYTES || outputBytes > MAX_CONVERSION_BYTES ||
        length > INT_MAX) {
        reason = "conversion larger than 64 MB";
        return false;
    }
    samples.resize(static_cast<std::size_t>(bufferBytes));
    // The input goes at the front of the buffer, and the converter overwrites it there.
    std::memcpy(samples.data(), decoded, length);
    cvt.buf = samples.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt <= 0 || static_cast<uint64_t>(cvt.len_cvt) > bufferBytes) {
        reason = SDL_GetError();
        samples.clear();
        return false;
    }
    // The buffer was sized for the converter's widest step; cutting it to len_cvt keeps leftover
    // bytes from being played as sound.
    samples.resize(static_cast<std::size_t>(cvt.len_cvt));
    return true;
}

bool decodeSound(const unsigned char* file, std::size_t size, const SDL_AudioSpec& device,
                 std::vector<Uint8>& samples, std::string& reason) {
    samples.clear();
    try {
        // The check comes before SDL's loader parses anything, and its text becomes the reason.
        if (const char* problem = wavProblem(file, size)) {
            reason = problem;
            return false;
        }
        SDL_AudioSpec spec;
        Uint8* decoded = nullptr;
        Uint32 length = 0;
        SDL_RWops* stream = SDL_RWFromConstMem(file, static_cast<int>(size));
        // The 1 makes SDL close the stream whether or not the load succeeds, so no path here
        // closes it.
        if (stream == nullptr || SDL_LoadWAV_RW(stream, 1, &spec, &decoded, &length) == nullptr) {
            reason = SDL_GetError();
            return false;
        }
        bool ok = false;
        // Caught here and not by the outer handler, which would skip SDL_FreeWAV and leak decoded.
        try {
            ok = convert(spec, decoded, length, device, samples, reason);
        } catch (const std::bad_alloc&) {
            reason = "out of memory";
        }
        SDL_FreeWAV(decoded);
        if (!ok) samples.clear();
        return ok;
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
        samples.clear();
        return false;
    }
}

bool readSound(const char* path, const SDL_AudioSpec& device, std::vector<Uint8>& samples, std::string& reason) {
    samples.clear();
    try {
        std::vector<unsigned char> file;
        const char* why = nullptr;
        if (!readDataFile(path, file, WAV_MAX_FILE_BYTES, &why)) {
            // The pointer stays null if the reader gives no cause, hence the fallback word.
            reason = why ? why : "unreadable";
            return false;
        }
        return decodeSound(file.data(), file.size(), device, samples, reason);
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
        return false;
    }
}
