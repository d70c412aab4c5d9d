// Sound through the system's own player: asynchronous, and a new sound cuts off the one
// still playing. A missing file or no audio device is simply silent.
#include <windows.h>
#include <mmsystem.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/sound.h"
#include "platform/sound_controls.h"
#include "platform/wav_volume.h"

namespace {

int soundVolume = 100;
bool muted = false;

// Below full volume each file is read once and its samples scaled, and the player is given
// the copy in memory, which must outlive the sound: it is kept to the end. Empty when the
// file cannot be read; a WAV that cannot be scaled (not 8- or 16-bit PCM) plays as it is.
const std::vector<uint8_t>& scaledSound(const char* path) {
    static std::map<std::string, std::vector<uint8_t>> scaled;
    auto found = scaled.find(path);
    if (found != scaled.end()) return found->second;
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> wav((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    scaleWavVolume(wav, soundVolume);
    return scaled.emplace(path, std::move(wav)).first->second;
}

}  // namespace

void playSound(const char* path) {
    noteSound(path);
    if (muted) return;
    if (soundVolume >= 100 || path == nullptr) {
        PlaySoundA(path, nullptr, SND_ASYNC);
        return;
    }
    const std::vector<uint8_t>& wav = scaledSound(path);
    if (wav.empty()) {
        PlaySoundA(path, nullptr, SND_ASYNC);  // whatever the player makes of a missing file
        return;
    }
    PlaySoundA(reinterpret_cast<const char*>(wav.data()), nullptr, SND_ASYNC | SND_MEMORY);
}

void setSoundVolume(int volume) { soundVolume = volume < 0 ? 0 : (volume > 100 ? 100 : volume); }

void setSoundMuted(bool mute) {
    muted = mute;
    if (muted) stopSound();
}

bool soundMuted() { return muted; }

void stopSound() { PlaySoundA(nullptr, nullptr, 0); }
