// SPDX-License-Identifier: GPL-3.0-or-later
// The files a run writes about its play. --record writes every game update as a line of the
// simulator's script (the time step as the update used it, the keys held), --dump-world writes
// the world at exit as the simulator prints it (--play is read by shell/replay_reader.h; the
// entry opens and closes both). Without these options every call here does nothing.
#pragma once

#include <string>

// Before the data folder is entered, while the paths are still the user's: makes the files
// to write beside their targets. False, with a message naming the file, when the run must end
// with the usage status before any window.
bool openRecordings();

// In the data folder: starts the new recording with its header.
void startRecordings();

// The game's update is about to run the rules with dt and the keys of g_input's snapshot.
void noteUpdate(float dt);

// The browser's page: from the next start of recordings on, every run's recording is also
// kept in memory, the bytes --record writes, up to a limit of tens of MB.
void keepRecordingsInMemory(bool on);

// The recording kept of this run, or of the last once it has ended: the header and the
// updates so far, with an end line that counts them, so that it plays whole. Past the limit
// it gets no end line and plays as a recording cut short. Empty when none is kept.
std::string keptRecording();

// A run that ends before its loop (its data or its window could not be found or made):
// nothing is written, and no file named by an option is changed; nothing is kept in memory,
// and no more runs are until keepRecordingsInMemory.
void abandonRecordings();

// At exit: the recording gets its end line and the world is written, each replacing its
// file. 0, or the exit status of what failed (the message is printed): 1 for a file that
// could not be written. After a failed run only a recording that has already replaced its
// file is finished.
int finishRecordings(bool runFailed);
