// SPDX-License-Identifier: GPL-3.0-or-later
// The headless message queue: as many messages wait as the script says, and none comes
// while the loop waits for one.
#include "platform/events.h"
#include "ports/null/null_platform.h"

PumpResult pumpMessage(int& exitCode) {
    NullPlatform& state = g_nullPlatform;
    const int pass = state.passes++;
    if (pass >= state.passLimit) {
        exitCode = -1;
        return PumpResult::Quit;
    }
    if (state.everyPass) state.everyPass(pass);
    if (state.waitingMessages > 0) {
        --state.waitingMessages;
        ++state.dispatchedMessages;
        return PumpResult::Dispatched;
    }
    if (state.quitPosted) {
        state.quitPosted = false;
        exitCode = state.quitCode;
        return PumpResult::Quit;
    }
    return PumpResult::Empty;
}

void postQuit(int exitCode) {
    g_nullPlatform.quitPosted = true;
    g_nullPlatform.quitCode = exitCode;
}

bool waitForMessage(uint32_t timeoutMs) {
    g_nullPlatform.waits.push_back(timeoutMs);
    return false;
}
