// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/win32/xinput_keys.h"

namespace {

// XInput's buttons by their places: A is the bottom face button, B the right, X the left, Y the top.
constexpr struct {
    uint16_t button;
    uint32_t control;
} XINPUT_CONTROLS[] = {
    {PAD_A, PAD_CONTROL_SOUTH},
    {PAD_B, PAD_CONTROL_EAST},
    {PAD_X, PAD_CONTROL_WEST},
    {PAD_Y, PAD_CONTROL_NORTH},
    {PAD_LEFT_SHOULDER, PAD_CONTROL_LEFT_SHOULDER},
    {PAD_RIGHT_SHOULDER, PAD_CONTROL_RIGHT_SHOULDER},
    {PAD_BACK, PAD_CONTROL_BACK},
    {PAD_START, PAD_CONTROL_START},
    {PAD_DPAD_UP, PAD_CONTROL_UP},
    {PAD_DPAD_DOWN, PAD_CONTROL_DOWN},
    {PAD_DPAD_LEFT, PAD_CONTROL_LEFT},
    {PAD_DPAD_RIGHT, PAD_CONTROL_RIGHT},
};

}  // namespace

void padKeys(uint16_t buttons, int16_t stickX, uint8_t keyState[256]) {
    uint32_t held = padStickControls(stickX);
    for (const auto& c : XINPUT_CONTROLS)
        if ((buttons & c.button) != 0) held |= c.control;
    padControlKeys(held, keyState);
}
