// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry, shared by every platform (entry.cpp): each platform's own main calls
// runGame, or its three steps where the platform drives the loop.
#pragma once

// Creates the window, starts up and runs the loop. Returns the exit code: the quit request's,
// or 1 when the window or its display mode could not be set up.
int runGame();
// runGame in its three steps, for a platform whose loop is driven from outside (the browser
// calls for each frame): beginGame is everything before the loop, false with exitCode set
// when the run ends there; endGame takes the loop's exit code and returns the run's.
bool beginGame(int& exitCode);
int endGame(int loopExitCode);
