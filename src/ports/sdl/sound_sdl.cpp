// SPDX-License-Identifier: GPL-3.0-or-later
// Sound on SDL: one queued audio device, one sound at a time. Each WAV is read once,
// checked, decoded with SDL's loader and converted to the device's format, then kept.
// Playing clears the queue and queues the new sound, so the newest replaces the one playing.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "game/sound.h"
#include "platform/sound_controls.h"
#include "ports/sdl/sdl_backend.h"
#include "ports/sdl/wav_sdl.h"

namespace {

bool audioTried = false;
SDL_AudioDeviceID device = 0;
SDL_AudioSpec deviceSpec;
std::map<std::string, std::vector<Uint8>> converted;  // empty for a file that cannot be read
int soundVolume = 100;
bool muted = false;

// Scales converted samples to the volume: mixed at that level into silence.
void applyVolume(std::vector<Uint8>& samples) {
    if (soundVolume >= 100 || samples.empty()) return;
    const std::vector<Uint8> full = samples;
    std::fill(samples.begin(), samples.end(), deviceSpec.silence);
    SDL_MixAudioFormat(samples.data(), full.data(), deviceSpec.format, static_cast<Uint32>(full.size()),
                       soundVolume * SDL_MIX_MAXVOLUME / 100);
}

// A file that is missing or refused is silent, with one line saying why.
std::vector<Uint8> loadSound(const char* path) {
    std::vector<Uint8> samples;
    std::string reason;
    if (!readSound(path, deviceSpec, samples, reason))
        std::fprintf(stderr, "trovenza: sound %s not played: %s\n", path, reason.c_str());
    applyVolume(samples);
    return samples;
}

}  // namespace

void openAudio() {
    if (audioTried) return;
    audioTried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "trovenza: no sound: %s\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &deviceSpec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) {
        // The audio subsystem stays up until SDL_Quit (or closeAudio): stopping it here would
        // wait for its device-watching thread, which sleeps a tenth of a second at a time.
        std::fprintf(stderr, "trovenza: no sound: %s\n", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device, 0);
}

void closeAudio() {
    if (device != 0) SDL_CloseAudioDevice(device);
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
    converted.clear();
    audioTried = false;
}

// Returns at once; a missing, unreadable or refused file is silent and stops the one playing.
void startSound(const char* path) {
    if (muted) return;
    openAudio();
    if (device == 0 || path == nullptr) return;
    SDL_ClearQueuedAudio(device);
    try {
        auto found = converted.find(path);
        if (found == converted.end()) found = converted.emplace(path, loadSound(path)).first;
        const std::vector<Uint8>& sound = found->second;
        if (!sound.empty()) SDL_QueueAudio(device, sound.data(), static_cast<Uint32>(sound.size()));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "trovenza: sound %s not played: out of memory\n", path);
    }
}

// A sound already read was scaled to the old level: each is read again as it is next played.
// The device's queue holds its own copy of what plays now.
void setSoundVolume(int volume) {
    const int level = std::clamp(volume, 0, 100);
    if (level == soundVolume) return;
    soundVolume = level;
    converted.clear();
}

void setSoundMuted(bool mute) {
    muted = mute;
    if (muted) stopSound();
}

bool soundMuted() { return muted; }

void stopSound() {
    if (device != 0) SDL_ClearQueuedAudio(device);
}
