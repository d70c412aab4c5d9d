// What the pieces of the SDL platform layer share among themselves.
#pragma once

#include <SDL.h>

// The window's event handler: what the window procedure is on other platforms.
void handleWindowEvent(const SDL_Event& event);

// Whether the game window has the keyboard focus, as the window events last told.
bool windowHasFocus();

// Opens the audio device once; later calls do nothing. A machine without one stays silent.
void openAudio();
