// SPDX-License-Identifier: GPL-3.0-or-later
// The two clocks: the system tick count and the multimedia timer, both 32-bit
// millisecond counts that wrap after about 49.7 days.
#include <windows.h>
#include <mmsystem.h>

#include "platform/platform.h"

uint32_t tickCount() { return GetTickCount(); }
uint32_t timerTime() { return timeGetTime(); }
