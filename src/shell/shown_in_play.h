// SPDX-License-Identifier: GPL-3.0-or-later
// How long a mark drawn early in play (the sound-off mark, the keys hint) has been shown over
// play: the frames the pause or the options screen holds still do not count.
#pragma once

#include <cstdint>

struct ShownInPlay {
    bool started = false;
    uint32_t shownMs = 0;   // the play it has been shown over
    uint32_t lastTick = 0;  // the tick count at the last frame that looked

    // At each frame past the intro: the time since the frame before counts, unless the game
    // was held still; a frame's time counts for limitMs at the most, and none past the limit.
    void look(uint32_t now, uint32_t limitMs, bool heldStill) {
        if (!started) {
            started = true;
        } else if (shownMs < limitMs && !heldStill) {
            const uint32_t frame = now - lastTick;
            shownMs += frame < limitMs ? frame : limitMs;
        }
        lastTick = now;
    }
    bool due(uint32_t limitMs) const { return shownMs < limitMs; }
};
