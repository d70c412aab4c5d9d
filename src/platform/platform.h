// The platform services the shell and the picture use, besides the window, the input
// devices, the message box and the sound, which have headers of their own.
#pragma once

#include <cstdint>
#include <string>

// Milliseconds since some fixed moment, as unsigned 32-bit counts that wrap around.
uint32_t tickCount();  // the system tick count: start of the run, intro, title
uint32_t timerTime();  // the multimedia timer: the game's time step

// The window messages. One call takes at most one waiting message off the queue and hands
// it to the window's handler. The quit request is taken only once nothing else waits.
enum class PumpResult {
    Empty,       // nothing was waiting: the loop may draw a frame
    Dispatched,  // one message was handled
    Quit,        // the quit request: exitCode holds the code it was posted with
};
PumpResult pumpMessage(int& exitCode);
void postQuit(int exitCode);

void setWindowTitle(void* window, const char* title);

// The folder that holds the running program in UTF-8, ending in a separator; empty if unknown.
std::string executableFolder();

// Waits until a message comes in or timeoutMs has passed, taking none off the queue: true
// when one came. A platform that cannot wait returns false at once.
bool waitForMessage(uint32_t timeoutMs);

// Whether the game window has the keyboard focus.
bool windowHasFocus();
// Whether the game window is minimised: nothing of it can be seen.
bool windowMinimised();

// The keyboard (and, where there is one, the gamepad) as it is now, for the pause, during
// which no game update polls: keys gets the 256 key states in the snapshot's layout, all up
// while the window lacks the focus. g_input's snapshot is not touched.
void readKeysNow(uint8_t keys[256]);
