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

#include "game/data_file.h"
#include "game/sound.h"
#include "game/wav_guard.h"

namespace {

std::map<std::string, std::vector<unsigned char>> files;  // empty for a file that is not played

std::vector<unsigned char> loadSound(const char* path) {
    std::vector<unsigned char> bytes;
    const char* reason = nullptr;
    if (readDataFile(path, bytes, WAV_MAX_FILE_BYTES, &reason)) reason = wavProblem(bytes.data(), bytes.size());
    if (reason) {
        std::fprintf(stderr, "trovenza: sound %s not played: %s\n", path, reason);
        bytes.clear();
    }
    return bytes;
}

}  // namespace

void playSound(const char* path) {
    if (path == nullptr) return;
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
    PlaySoundA(nullptr, nullptr, 0);
}
