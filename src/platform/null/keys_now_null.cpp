// SPDX-License-Identifier: GPL-3.0-or-later
// The keys now are those the snapshot holds (the test or the simulator set them there), none
// while the window lacks the focus.
#include "input/input_devices.h"
#include "platform/keys_now.h"
#include "platform/null/null_platform.h"

void readKeysNow(uint8_t keys[256]) {
    for (int i = 0; i < 256; ++i) keys[i] = g_nullPlatform.focused ? g_input.keyState[i] : 0;
}
