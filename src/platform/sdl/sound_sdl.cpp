// Sound on SDL: one queued audio device, one sound at a time. Each WAV is read once,
// checked, decoded with SDL's loader and converted to the device's format, then kept.
// Playing clears the queue and queues the new sound, so the newest replaces the one playing.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "game/sound.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/wav_sdl.h"

namespace {

bool audioTried = false;
SDL_AudioDeviceID device = 0;
SDL_AudioSpec deviceSpec;
std::map<std::string, std::vector<Uint8>> converted;  // empty for a file that cannot be read

// A file that is missing or refused is silent, with one line saying why.
std::vector<Uint8> loadSound(const char* path) {
    std::vector<Uint8> samples;
    std::string reason;
    if (!readSound(path, deviceSpec, samples, reason))
        std::fprintf(stderr, "trovenza: sound %s not played: %s\n", path, reason.c_str());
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
        std::fprintf(stderr, "trovenza: no sound: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device, 0);
}

// Returns at once; a missing, unreadable or refused file is silent and stops the one playing.
void playSound(const char* path) {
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
