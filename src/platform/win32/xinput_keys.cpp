// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/xinput_keys.h"

#include "input/key_codes.h"

void padKeys(uint16_t buttons, int16_t stickX, uint8_t keyState[256]) {
    // True when at least one bit of the mask is down, which lets X and the two shoulders share one
    // test.
    const auto held = [buttons](uint16_t bits) { return (buttons & bits) != 0; };
    // The comparison is strict: -12000 still counts as centred, -12001 presses left. Opposite
    // D-pad and stick directions set both arrows.
    if (held(PAD_DPAD_LEFT) || stickX < -PAD_STICK_DEAD_ZONE) keyState[DIK_LEFT] = 0x80;
    if (held(PAD_DPAD_RIGHT) || stickX > PAD_STICK_DEAD_ZONE) keyState[DIK_RIGHT] = 0x80;
    if (held(PAD_DPAD_UP)) keyState[DIK_UP] = 0x80;
    if (held(PAD_DPAD_DOWN)) keyState[DIK_DOWN] = 0x80;
    if (held(PAD_A)) keyState[DIK_SPACE] = 0x80;
    if (held(PAD_Y)) keyState[DIK_F1] = 0x80;
    if (held(PAD_X | PAD_LEFT_SHOULDER | PAD_RIGHT_SHOULDER)) keyState[DIK_A] = 0x80;
    if (held(PAD_START)) keyState[DIK_PAUSE] = 0x80;
    if (held(PAD_BACK)) keyState[DIK_V] = 0x80;
}
