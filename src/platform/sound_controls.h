// SPDX-License-Identifier: GPL-3.0-or-later
// What the player may change about the sound, besides the sounds the game starts.
#pragma once

// The level, 0 to 100: the samples are scaled once, as each sound is loaded, and a sound
// loaded at another level is loaded again when it is next played. 100 leaves them as they are.
void setSoundVolume(int volume);

// A muted game starts no sound; muting cuts off the sound playing.
void setSoundMuted(bool muted);
bool soundMuted();

// Cuts off the sound playing, if any.
void stopSound();
