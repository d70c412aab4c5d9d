// SPDX-License-Identifier: GPL-3.0-or-later
// What the web platform layer asks of the page around it (web/page.js), and shares
// between its own parts.
#pragma once

#include <cstdint>

// The page's hooks, each a no-op where the page does not define it (JavaScript: C linkage).
extern "C" {
void pageOptionsRead(bool playable);  // the command line has been read: whether to offer the start
void pageFirstFrame();                // the first frame has been drawn
void pageGameEnded(int exitCode);     // the loop has stopped: show the end of the game
void pageMessage(const char* caption, const char* text);  // a message box's words
void pageTitle(const char* text);     // the window's title ("FPS: 24"); the tab keeps the game's name
void pageRecording(const char* bytes, int length);  // the recording of the game, as --record writes it
}

// The keyboard: the keys held, as the browser's key events last told.
void startKeyboard();
void stopKeyboard();  // the game is over: the page's own controls get their keys back
void releaseAllKeys();
void copyHeldKeys(uint8_t keys[256]);  // held now, or tapped since the last frame
// A frame has been drawn: the taps it could read are spent.
void forgetKeyTaps();
// Adds the keys held through the on-screen buttons and gamepads (controls_web.cpp).
void addControlKeys(uint8_t keys[256]);

// The window lost the focus: the keyboard is taken away and must be acquired again.
void inputFocusLost();
void startFocusEvents();

// The sound's context, made while the page handles the player's first click or key press,
// which is when browsers let a page make sound.
void openAudio();
