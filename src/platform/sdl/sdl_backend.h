// What the pieces of the SDL platform layer share among themselves.
#pragma once

#include <SDL.h>

// The window's event handler: what the window procedure is on other platforms.
void handleWindowEvent(const SDL_Event& event);

// Whether the game window has the keyboard focus, as the window events last told.
bool windowHasFocus();

// The window lost the focus: the exclusive input devices are taken away from it, and each
// must be acquired again before it can be read.
void inputFocusLost();

// Opens the audio device once; later calls do nothing. A machine without one stays silent.
void openAudio();
// Closes the device and forgets the sounds read, so that the next openAudio starts afresh.
void closeAudio();
