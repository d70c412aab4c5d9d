// The headless clocks: they stand still until a test or the simulator moves them.
#pragma once

#include <cstdint>

void setFakeTickCount(uint32_t ms);
void setFakeTimerTime(uint32_t ms);
