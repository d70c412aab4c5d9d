// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Starts a WAV file asynchronously; the newest sound replaces the one playing. Noted for the
// world's record (below), then handed to startSound.
void playSound(const char* path);

// The platform's own start of a sound, which playSound calls: the build links the real
// sound, or a recorder for the simulator and the tests.
void startSound(const char* path);

// While g_soundLogOn is set, every playSound notes its path in soundLog(), so that a world
// written at exit can name the sounds its last update started. Off, nothing is kept.
extern bool g_soundLogOn;
std::vector<std::string>& soundLog();
void noteSound(const char* path);
