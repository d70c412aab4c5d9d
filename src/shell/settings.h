// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings kept between runs. They are read with the options (shell/options.cpp);
// here the changes the player makes in play (M, the display toggle, the window's size) are
// written back, one line each, into the file as it is at that moment: the rest of it, and
// what another game changed since, stay as they are. The frames never wait for the file: the
// writes are made on a thread of their own (platform/worker_thread.h) where there is one.
#pragma once

#include <cstdint>
#include <string>

// The text read at start (empty when there was none) and the place it came from; until this
// is called (--no-config, an unreadable file, the tests) nothing is ever written.
void keepSettings(const std::string& text, const std::string& where);
// Back to no settings kept, as before keepSettings: nothing is written (a fresh start of the
// tests; the game keeps its settings for the whole run).
void forgetSettings();

// The sound switched off or on, the display toggled: handed to the writer at once (a key
// changed again before its write begins is written once, with its latest value).
void muteChanged(bool muted);
void displayChanged(bool fullscreen);
// How many times the display has been toggled so far (Alt+Enter, F11, the options screen).
int displayChanges();
// Any kept setting changed in the game (the options screen): key as the file names it, value
// as the file holds it; handed to the writer at once.
void settingChanged(const char* key, const std::string& value);
// The window resized by the player: handed over once the size has held for half a second, so
// that dragging its edge is one write; a size the next start would refuse is kept as the
// nearest one it accepts.
void windowSizeChanged(int width, int height);

// Once a frame and at exit (atExit: whatever waits is handed over now, and the end waits up to
// SETTINGS_EXIT_WAIT_MS for the writes: a quick disk finishes them, while a lock another
// program keeps, or a disk that takes seconds, does not hold the game's end).
void saveSettledSettings(bool atExit = false);
constexpr uint32_t SETTINGS_EXIT_WAIT_MS = 500;

// Waits up to waitMs for every change handed over so far to be written (or given up); true
// when none is left.
bool settingsWritesDone(uint32_t waitMs);
