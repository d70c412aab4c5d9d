// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through the system's own player: asynchronous, and a new sound cuts off the one
// still playing. Each WAV is read once and checked before the player sees it, then played
// from memory; a missing, unreadable or refused file is silent, with one line saying why,
// and stops the one playing. No audio device is simply silent.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/wav_guard.h"
#include "game/sound.h"
#include "platform/sound_controls.h"
#include "files/wav_volume.h"

namespace {

int soundVolume = 100;
bool muted = false;
std::map<std::string, std::vector<unsigned char>> files;  // empty for a file that is not played

// Read once, checked, and scaled to the volume; the player is given the copy in memory.
std::vector<unsigned char> loadSound(const char* path) {
    std::vector<unsigned char> bytes;
    const char* reason = nullptr;
    if (readDataFile(path, bytes, WAV_MAX_FILE_BYTES, &reason)) reason = wavProblem(bytes.data(), bytes.size());
    if (reason) {
        std::fprintf(stderr, "trovenza: sound %s not played: %s\n", path, reason);
        bytes.clear();
    }
    scaleWavVolume(bytes, soundVolume);
    return bytes;
}

}  // namespace

void startSound(const char* path) {
    if (muted || path == nullptr) return;
    try {
        auto found = files.find(path);
        if (found == files.end()) found = files.emplace(path, loadSound(path)).first;
        // The bytes stay in the map for as long as the player may read them.
        if (!found->second.empty()) {
            PlaySoundA(reinterpret_cast<LPCSTR>(found->second.data()), nullptr, SND_ASYNC | SND_MEMORY | SND_NODEFAULT);
            return;
        }
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "trovenza: sound %s not played: out of memory\n", path);
    }
    stopSound();
}

// A sound already read was scaled to the old level: each is read again as it is next played.
// The player may still be reading the old bytes: it is stopped before they go.
void setSoundVolume(int volume) {
    const int level = volume < 0 ? 0 : (volume > 100 ? 100 : volume);
    if (level == soundVolume) return;
    soundVolume = level;
    stopSound();
    files.clear();
}

void setSoundMuted(bool mute) {
    muted = mute;
    if (muted) stopSound();
}

bool soundMuted() { return muted; }

void stopSound() { PlaySoundA(nullptr, nullptr, 0); }
