// SPDX-License-Identifier: GPL-3.0-or-later
// What the shell asks of the game's window besides drawing: its title, its focus, whether it
// can be seen.
#pragma once

void setWindowTitle(void* window, const char* title);

// Whether the game window has the keyboard focus.
bool windowHasFocus();
// Whether the game window is minimised: nothing of it can be seen.
bool windowMinimised();
