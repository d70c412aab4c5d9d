// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/null/sound_recorder.h"

#include "game/sound.h"
#include "platform/sound_controls.h"

std::vector<std::string>& recordedSounds() {
    // Built on the first call; a reference a test holds sees later sounds and the reset's
    // clearing.
    static std::vector<std::string> sounds;
    return sounds;
}

static bool muted = false;
static int stops = 0;

int recordedStops() { return stops; }

void resetSoundRecorder() {
    recordedSounds().clear();
    muted = false;
    stops = 0;
}

void startSound(const char* path) {
    if (!muted) recordedSounds().emplace_back(path);
}

void setSoundVolume(int) {}
void setSoundMuted(bool mute) {
    muted = mute;
    // Each mute request counts a stop, even if already muted: muting twice adds 2, unmuting adds
    // none.
    if (muted) stopSound();
}
bool soundMuted() { return muted; }
void stopSound() { ++stops; }
