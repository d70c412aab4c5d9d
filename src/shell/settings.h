// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings kept between runs. They are read with the options (shell/options.cpp);
// here the changes the player makes in play (M, the display toggle, the window's size) are
// written back, one line each, into the file as it is at that moment: the rest of it, and
// what another game changed since, stay as they are.
#pragma once

#include <string>

// The text read at start (empty when there was none) and the place it came from; until this
// is called (--no-config, an unreadable file, the tests) nothing is ever written.
void keepSettings(const std::string& text, const std::string& where);
// Back to no settings kept, as before keepSettings: nothing is written (a fresh start of the
// tests; the game keeps its settings for the whole run).
void forgetSettings();

// The sound switched off or on, the display toggled: written at once.
void muteChanged(bool muted);
void displayChanged(bool fullscreen);
// Any kept setting changed in the game (the options screen): key as the file names it, value
// as the file holds it; written at once.
void settingChanged(const char* key, const std::string& value);
// The window resized by the player: written once the size has held for half a second, so
// that dragging its edge is one write; a size the next start would refuse is kept as the
// nearest one it accepts.
void windowSizeChanged(int width, int height);

// Once a frame and at exit (atExit: whatever waits is written now).
void saveSettledSettings(bool atExit = false);
