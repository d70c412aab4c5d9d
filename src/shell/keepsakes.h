// SPDX-License-Identifier: GPL-3.0-or-later
// What the game makes for the player to keep, each in a new file named by the date and time
// in the player's own folders: the screenshot key's pictures, and --record's recordings
// when no file is named.
#pragma once

#include <cstdint>
#include <string>

// Where --record alone writes: the data folder's trovenza/recordings (Trovenza\recordings on
// Windows). Empty where the platform has no such folder.
std::string recordingsFolder();

// Where F12 puts its pictures: the pictures folder's Trovenza.
std::string screenshotsFolder();

// Looks at F12 in the keys the comforts read this frame (a second read of its own would
// take a tap shorter than a frame from them, or they from it). A press asks this frame's
// swap for the window's pixels; held, it counts once. On the desktop only: the browser's
// page keeps its own pictures.
void screenshotKey(const uint8_t keys[256]);
// Once a frame, after its swap: keeps the picture that swap read, if F12 asked for it, as a
// PNG (one line on stderr says where).
void keepScreenshotTaken();

// F12 up, and no picture asked for or waiting: as at the program's start.
void resetKeepsakes();
