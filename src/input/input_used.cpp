// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_used.h"

#include <cstring>

// Keeps one shared record of the device kind used last and of the taps waiting for a frame; taking
// the taps empties the queue but leaves the kind.
InputUsed g_inputUsed;

void inputUsed(InputKind kind) { g_inputUsed.last = kind; }

void inputUsedIfPressed(InputKind kind, const uint8_t now[256], uint8_t before[256]) {
    for (int code = 0; code < 256; ++code) {
        if ((now[code] & 0x80) != 0 && (before[code] & 0x80) == 0) {
            inputUsed(kind);
            break;
        }
    }
    // Copied without a press too, so a key released now counts as new when it next goes down.
    std::memcpy(before, now, 256);
}

void frameTapped(float x, float y) {
    inputUsed(InputKind::Touch);
    if (g_inputUsed.tapCount >= MAX_FRAME_TAPS) return;
    g_inputUsed.taps[g_inputUsed.tapCount++] = {x, y};
}

int takeFrameTaps(FrameTap taps[MAX_FRAME_TAPS]) {
    const int count = g_inputUsed.tapCount;
    std::memcpy(taps, g_inputUsed.taps, sizeof(FrameTap) * static_cast<size_t>(count));
    g_inputUsed.tapCount = 0;
    return count;
}
