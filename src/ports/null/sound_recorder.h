// SPDX-License-Identifier: GPL-3.0-or-later
// The headless sound: every playSound is recorded, in order, instead of heard; a muted one
// is not, and each cut-off is counted.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& recordedSounds();
int recordedStops();
// Nothing recorded, nothing cut off, the sound on: as at the start of the program.
void resetSoundRecorder();
