// Recorded play. --record writes every game update as a line of the simulator's script (the
// time step as the update used it, the keys held), --play takes the updates from such a file
// instead of the clock and the keyboard, and --dump-world writes the world at exit as the
// simulator prints it. Without these options every call here does nothing.
#pragma once

// Before the data folder is entered, while the paths are still the user's: checks the whole
// recording to play and makes the files to write beside their targets. False, with a message
// naming the file (and the line), when the run must end with the usage status before any
// window.
bool openRecordings();

// In the data folder: warns when the recording was made with other level files, and starts
// the new recording with its header.
void startRecordings();

// --play: runs the recorded updates that are due (one per call with --fast) and returns true;
// the game then skips its own. Escape on the real keyboard still ends the run, and so does
// the end of the recording. Without --play it returns false at once.
bool replayUpdates();

// The game's own update is about to run the rules with dt and the keys of the last poll.
void noteUpdate(float dt);

// A run that ends before its loop (its window could not be made): nothing is written, and
// no file named by an option is changed.
void abandonRecordings();

// At exit: the recording gets its end line and the world is written, each replacing its
// file. 0, or the exit status of what failed (the message is printed): 1 for a file that
// could not be written, 2 for a recording that changed while it was played. After a failed
// run only a recording that has already replaced its file is finished.
int finishRecordings(bool runFailed);
