// SPDX-License-Identifier: GPL-3.0-or-later
// --play: a recording as the source of the game's updates. Each recorded line is one update's
// time step and the keys held; the loop takes them from here instead of from the timer and
// the keyboard, in real time (or one a frame with --fast). Without --play nothing here acts.
#pragma once

#include <string>

// A user's path made absolute while it is still relative to the folder the game was started
// in (before the data folder is entered); the path as it was when that fails. The recording
// played and the files written about play both name their files through it.
std::string absolutePath(const std::string& path);

// Before the data folder is entered, while the path is still the user's: checks the whole
// recording. False, with a message naming the file (and the line), when it cannot be played.
bool openReplay();

// In the data folder: warns when the recording was made with other level files.
void checkReplayLevels();

// Whether the updates come from a recording.
bool replaying();

// The next recorded update due now, its keys put in g_input's snapshot (with Escape when it
// is held on the real keyboard); false when none is due in this frame. frameStart: the first
// call of a frame. A frame runs the steps whose recorded moment has come, and stops after
// 100 ms of them so that a frame is drawn, however many steps of no time the recording holds.
bool nextReplayStep(bool frameStart, bool realEscape, float& dt);

// The browser's fast-forward: the replay runs speed recorded milliseconds for each real one
// (1 .. MAX_REPLAY_SPEED; 1, real time, is the start's). A frame still runs no more than
// 100 ms of steps.
constexpr int MAX_REPLAY_SPEED = 16;
void setReplaySpeed(int speed);

// All the recording's updates have been run (or it changed while it was played).
bool replayOver();

// Closes the recording: 0, or USAGE_EXIT_CODE when it changed while it was played (the
// message is printed). The next run starts afresh.
int closeReplay();
