// Recorded play. --record writes every game update as a line of the simulator's script (the
// time step as the update used it, the keys held), --play takes the updates from such a file
// instead of the clock and the keyboard, and --dump-world writes the world at exit as the
// simulator prints it. Without these options every call here does nothing.
#pragma once

// Before the data folder is entered, while the paths are still the user's: reads and checks
// the whole recording to play and opens the files to write. False, with a message naming the
// file (and the line), when the run must end with the usage status before any window.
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

// At exit: the rest of the recording reaches its file, and the world is written. False when
// a file could not be written (the message is printed).
bool finishRecordings();
