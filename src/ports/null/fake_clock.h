// SPDX-License-Identifier: GPL-3.0-or-later
// The headless clocks: they stand still until a test or the simulator moves them.
#pragma once

#include <cstdint>

void setFakeTickCount(uint32_t ms);
void setFakeTimerTime(uint32_t ms);
// From now on each read of the timer moves it on by ms first (0, as at start: it stands still),
// as a busy frame's time passes on a real one.
void setFakeTimerAdvance(uint32_t ms);
