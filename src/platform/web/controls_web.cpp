// SPDX-License-Identifier: GPL-3.0-or-later
// The keys held through the page's other controls: the on-screen buttons of a touch screen
// (the page keeps which are held: besides the keys of play, M for the sound and F1 for the
// options) and gamepads, read through the Gamepad API with the
// desktop's mapping: the d-pad or left stick for the arrows, south for Space, west or either
// shoulder for A, Start for Pause, Back / Select for V; the d-pad's up and down and north
// (Y) move through and open the options screen.
#include <emscripten.h>

#include "input/key_codes.h"
#include "platform/web/web_page.h"

namespace {

constexpr uint8_t OPTIONS_KEY = 0x3B;  // F1, which opens the options screen
// One bit a key, in this order, for both the page's buttons and the pads.
constexpr uint8_t CONTROL_KEYS[] = {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE, DIK_PAUSE, DIK_V, DIK_M, OPTIONS_KEY, DIK_UP, DIK_DOWN};

// The standard mapping's buttons: 0 south, 2 west, 3 north, 4 and 5 the shoulders, 8 Back,
// 9 Start, 12 to 15 the d-pad's up, down, left and right; the stick's dead zone is a third of
// its travel.
EM_JS(int, heldByControls, (), {
    var bits = Module.onControls ? Module.onControls() : 0;
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; ++i) {
        var pad = pads[i];
        if (!pad || !pad.connected) continue;
        var pressed = function(b) { return pad.buttons.length > b && pad.buttons[b].pressed; };
        var x = pad.axes.length > 0 ? pad.axes[0] : 0;
        if (pressed(14) || x < -1 / 3) bits |= 1;
        if (pressed(15) || x > 1 / 3) bits |= 2;
        if (pressed(2) || pressed(4) || pressed(5)) bits |= 4;
        if (pressed(0)) bits |= 8;
        if (pressed(9)) bits |= 16;
        if (pressed(8)) bits |= 32;
        if (pressed(3)) bits |= 128;
        if (pressed(12)) bits |= 256;
        if (pressed(13)) bits |= 512;
    }
    return bits;
});

}  // namespace

void addControlKeys(uint8_t keys[256]) {
    const int bits = heldByControls();
    for (unsigned i = 0; i < sizeof CONTROL_KEYS; ++i)
        if (bits & (1 << i)) keys[CONTROL_KEYS[i]] = 0x80;
}
