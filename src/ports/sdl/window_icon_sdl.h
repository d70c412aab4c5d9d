// SPDX-License-Identifier: GPL-3.0-or-later
// The penguin in the window's title bar and the task switcher.
#pragma once

struct SDL_Window;

// The icon file, in the data folder beside the game's three folders.
constexpr const char* WINDOW_ICON_FILE = "trovenza-icon.bmp";

// Sets the window's icon from WINDOW_ICON_FILE; without the file the window keeps the
// desktop's default icon and nothing else changes.
void setWindowIcon(SDL_Window* window);
