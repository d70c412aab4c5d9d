// SPDX-License-Identifier: GPL-3.0-or-later
// Both clocks count milliseconds since the machine started, in 32 bits, as the tick count
// the game was made for does: they wrap after 49.7 days, and every difference the game
// takes of them is taken modulo 2^32. Counting from boot rather than from program start
// matters: the frames-per-second title is first written when the seconds count exceeds
// its starting 0 by one, which a clock from boot does at the very first frame.
#include <time.h>

#include "platform/clock.h"

static uint32_t millisecondsSinceBoot() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u +
                        static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

uint32_t tickCount() { return millisecondsSinceBoot(); }
uint32_t timerTime() { return millisecondsSinceBoot(); }
