// SPDX-License-Identifier: GPL-3.0-or-later
// What the pieces of the SDL platform layer share among themselves.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/window_state.h"      // windowHasFocus, as the window events last told

// The window's event handler: what the window procedure is on other platforms.
void handleWindowEvent(const SDL_Event& event);


// The window lost the focus: the exclusive input devices are taken away from it, and each
// must be acquired again before it can be read.
void inputFocusLost();

// Opens the audio device once; later calls do nothing. A machine without one stays silent.
void openAudio();

// Opens SDL's video subsystem for the window. False, after saying so on stderr (and in a
// dialog where one can be shown), when no display can be reached.
bool openVideo();

// The window's drawable has a new size.
void drawableResized();
// The window has a new size: a window the player sized is kept in the settings.
void windowResized();

// A key went down (its event has just been taken off the queue). Until the frame after this
// one has been drawn, that key reads as down even if it is already up again, so that a tap
// shorter than a frame is still seen by the frame's read.
void keyWentDown(SDL_Scancode scancode);
// The frame has been drawn: the keys that went down before it no longer count unless held.
void forgetKeyTaps();


// A full-screen window on a bare X server, moved and sized to the screen's size when that
// has changed since it was made. Any other video driver, or a window of the right size,
// is left alone.
void fitFullscreenToX11Screen(SDL_Window* made);

// Adds what the gamepads hold to a key snapshot, as the keys they stand for: D-pad and left
// stick the arrows (up and down from the D-pad alone), A the space bar, X and the shoulders
// the A key, Start Pause, Back V, Y F1 (the options screen).
void gamepadKeys(uint8_t keyState[256]);
// A pad's button went down (its event has just been taken off the queue): as keyWentDown,
// for the control it is; forgetKeyTaps forgets these too.
void padButtonWentDown(Uint8 button);
void forgetPadTaps();

// From video start-up on, an X error (such as the window destroyed by another client) no
// longer ends or hangs the game inside Xlib; endIfWindowLost, run by the message pump, then
// releases the window and ends the process with exit code 1. watchX11Errors is called before
// and after video starts; with another video driver, both do nothing.
void watchX11Errors();
void endIfWindowLost();
// Closes the device and forgets the sounds read, so that the next openAudio starts afresh.
void closeAudio();
