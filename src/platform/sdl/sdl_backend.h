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

// From video start-up on, an X error (such as the window destroyed by another client) no
// longer ends or hangs the game inside Xlib; endIfWindowLost, run by the message pump, then
// releases the window and ends the process with exit code 1. watchX11Errors is called before
// and after video starts; with another video driver, both do nothing.
void watchX11Errors();
void endIfWindowLost();
