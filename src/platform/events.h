// SPDX-License-Identifier: GPL-3.0-or-later
// The window messages. One call takes at most one waiting message off the queue and hands it
// to the window's handler. The quit request is taken only once nothing else waits.
#pragma once

#include <cstdint>

enum class PumpResult {
    Empty,       // nothing was waiting: the loop may draw a frame
    Dispatched,  // one message was handled
    Quit,        // the quit request: exitCode holds the code it was posted with
};
PumpResult pumpMessage(int& exitCode);
void postQuit(int exitCode);

// Waits until a message comes in or timeoutMs has passed, taking none off the queue: true
// when one came. A platform that cannot wait returns false at once.
bool waitForMessage(uint32_t timeoutMs);
