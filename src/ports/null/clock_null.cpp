// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/null/fake_clock.h"
#include "platform/clock.h"

static uint32_t fakeTicks = 0;
static uint32_t fakeTimer = 0;
static uint32_t fakeTimerAdvance = 0;

void setFakeTickCount(uint32_t ms) { fakeTicks = ms; }
void setFakeTimerTime(uint32_t ms) { fakeTimer = ms; }
uint32_t tickCount() { return fakeTicks; }
void setFakeTimerAdvance(uint32_t ms) { fakeTimerAdvance = ms; }
uint32_t timerTime() {
    // The advance is added before the value is returned: with the timer at 100 and an advance of
    // 16, two reads give 116, then 132.
    fakeTimer += fakeTimerAdvance;
    return fakeTimer;
}
