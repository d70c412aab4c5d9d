/*
 * Passes each played path to noteSound, then appends it to one lasting list.
 */
#include "platform/null/sound_recorder.h"

#include "game/sound.h"

std::vector<std::string>& recordedSounds() {
    static std::vector<std::string> sounds;
    return sounds;
}

void playSound(const char* path) {
    noteSound(path);
    recordedSounds().emplace_back(path);
}
