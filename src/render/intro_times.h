// SPDX-License-Identifier: GPL-3.0-or-later
// The intro's timeline in one place: the moments (ms after introStartTick) at which each of
// its phases ends, the gate that lets the game start, and where --skip-intro starts it.
#pragma once

#include <cstdint>

constexpr int32_t INTRO_TITLE_END_MS = 3500;     // the title picture
constexpr int32_t INTRO_CARD_END_MS = 6000;      // "PRESENTA" on black
constexpr int32_t INTRO_STORY_END_MS = 15000;    // the story
constexpr int32_t INTRO_FLASHES_END_MS = 18000;  // grey flashes
constexpr int32_t INTRO_READY_END_MS = 20000;    // "READY" over the field
constexpr int32_t INTRO_GO_END_MS = 22000;       // "GO" over the field; then the game alone

// The game's first update comes once this long has passed since the loop's start.
constexpr float INTRO_DURATION_MS = static_cast<float>(INTRO_GO_END_MS);

// --skip-intro moves both intro clocks back so that the first frame drawn, right after
// start-up, is this far into the intro: its first "READY" frame. The game still starts
// about 4 seconds later, after "GO".
constexpr int32_t SKIP_TO_READY_MS = INTRO_FLASHES_END_MS + 1;
