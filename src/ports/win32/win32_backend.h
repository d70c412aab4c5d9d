// SPDX-License-Identifier: GPL-3.0-or-later
// What the pieces of the Windows platform layer share among themselves.
#pragma once

#include <cstdint>
#include <string>

// The keys tapped since the last frame are forgotten: called as a frame is shown, after the
// game, the pause and the display keys have read them.
void forgetKeyTaps();
// The event DirectInput sets at each change of the keyboard's keys (a HANDLE), which a wait
// for messages also waits for; null without a keyboard.
void* keyboardNews();

// Adds what the XInput pads hold to a key snapshot, as the keys they stand for (see
// xinput_keys.h). Without the XInput DLL, or without pads, nothing is added.
void gamepadKeys(uint8_t keyState[256]);

// UTF-16 from and to the UTF-8 the shared code keeps its texts and paths in.
std::wstring wideFromUtf8(const char* utf8);
std::string utf8FromWide(const wchar_t* wide);
