// SPDX-License-Identifier: GPL-3.0-or-later
// The intro's one clock: the two moments it is measured from, taken together at the run's
// start and only ever moved together, and the questions the loop, the comforts and the
// browser ask of it. It lives with the picture because the intro's timeline reads it too,
// and the picture may not reach up into the shell.
#pragma once

#include <cstdint>

#include "render/intro_times.h"

// The gate measures from loopStartTick, as a float; the timeline from introStartTick, as a
// signed count. Both are taken at the same tick by startIntroClock.
extern uint32_t loopStartTick;
extern int32_t introStartTick;
// Milliseconds from introStartTick to the tick count of the frame drawn last, set by drawScene.
extern int32_t introElapsed;

// Right after the window is made, before start-up: the intro begins now.
void startIntroClock();
// The intro's one question: has the game's time begun, so that the game updates and may be
// paused? It opens once 22000 ms have passed since the loop's start; the ticks are taken
// modulo 2^32, so a wrap of the tick count (after 49.7 days of uptime) does not shut it.
bool introOver(uint32_t now);
// The same question of the picture last drawn: did it show the game alone, past "GO"? A
// frame's picture measures from introStartTick, so it may come a frame after the gate.
bool introOverOnScreen();
// --skip-intro: both moments moved so that the intro is at ms now.
void setIntroAt(int32_t ms);
// Once play has begun the start ticks follow the clock a day behind it: a difference of
// ticks left to grow would read as the intro again, as a signed count after 24.8 days and
// modulo 2^32 after 49.7.
void keepIntroClockNear(uint32_t now);
// All three at 0, as at the program's start.
void resetIntroClock();
