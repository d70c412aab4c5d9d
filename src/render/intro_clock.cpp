// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/intro_clock.h"

#include "platform/clock.h"

// Both start ticks shift by the same amount, so the gate and the timeline keep agreeing on how far
// the intro is.
uint32_t loopStartTick = 0;
int32_t introStartTick = 0;
int32_t introElapsed = 0;

// Both moments moved on by ms, modulo 2^32.
static void moveIntroClock(uint32_t ms) {
    loopStartTick += ms;
    // Added as unsigned, where a wrap is defined; signed overflow would not be.
    introStartTick = static_cast<int32_t>(static_cast<uint32_t>(introStartTick) + ms);
}

void startIntroClock() {
    const uint32_t now = tickCount();
    loopStartTick = now;
    introStartTick = static_cast<int32_t>(now);
}

bool introOver(uint32_t now) { return static_cast<float>(now - loopStartTick) >= INTRO_DURATION_MS; }

bool introOverOnScreen() { return introElapsed > INTRO_GO_END_MS; }

void setIntroAt(int32_t ms) {
    const int32_t elapsed = static_cast<int32_t>(tickCount() - static_cast<uint32_t>(introStartTick));
    // With 200 ms elapsed and ms at 18001, both starts move back 17801.
    moveIntroClock(0u - static_cast<uint32_t>(ms - elapsed));
}

void keepIntroClockNear(uint32_t now) {
    constexpr uint32_t DAY_MS = 86400000u;
    const uint32_t behind = now - loopStartTick;
    if (behind <= DAY_MS) return;
    // Leaves now - loopStartTick at exactly DAY_MS, far past the gate's 22000.
    moveIntroClock(behind - DAY_MS);
}

void resetIntroClock() {
    loopStartTick = 0;
    introStartTick = 0;
    introElapsed = 0;
}
