// SPDX-License-Identifier: GPL-3.0-or-later
// Both clocks count milliseconds since the page began loading, in 32 bits, as the tick count
// the game was made for counts from the machine's start; every difference the game takes of
// them is taken modulo 2^32.
#include <emscripten.h>

#include "platform/platform.h"

static uint32_t millisecondsSincePageLoad() {
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

uint32_t tickCount() { return millisecondsSincePageLoad(); }
uint32_t timerTime() { return millisecondsSincePageLoad(); }
