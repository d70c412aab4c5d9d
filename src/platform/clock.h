// SPDX-License-Identifier: GPL-3.0-or-later
// The two clocks: milliseconds since some fixed moment, as unsigned 32-bit counts that wrap
// around.
#pragma once

#include <cstdint>

uint32_t tickCount();  // the system tick count: start of the run, intro, title
uint32_t timerTime();  // the multimedia timer: the game's time step
