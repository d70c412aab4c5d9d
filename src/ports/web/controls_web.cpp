// SPDX-License-Identifier: GPL-3.0-or-later
// The keys held through the page's other controls: the on-screen buttons of a touch screen
// (the page keeps which are held, by their names: besides the keys of play, M for the sound
// and F1 for the options) and gamepads, read through the Gamepad API and mapped to keys as on
// the desktop (input/pad_keys.h); and the taps on the picture, which the page places in the
// frame.
#include <emscripten.h>

#include "input/input_used.h"
#include "input/pad_keys.h"
#include "ports/web/web_page.h"

namespace {

// The page's buttons by the names it gives them (their data-key), and the keys they hold. The
// page learns from here which bit stands for each name.
constexpr struct {
    const char* name;
    uint8_t key;
} PAGE_BUTTONS[] = {
    {"left", DIK_LEFT}, {"right", DIK_RIGHT}, {"boost", DIK_A},  {"fire", DIK_SPACE},
    {"pause", DIK_PAUSE}, {"playOn", DIK_V}, {"sound", DIK_M}, {"options", DIK_F1},
};

EM_JS(void, nameControlBit, (const char* name, int bit), {
    Module.controlBits = Module.controlBits || {};
    Module.controlBits[UTF8ToString(name)] = bit;
});

// The page's held buttons, one bit each as nameControlBit gave them.
EM_JS(int, heldPageButtons, (), {
    return Module.onControls ? Module.onControls() : 0;
});

// The standard mapping's buttons, by their numbers there, as the pad's controls.
constexpr struct {
    int button;
    uint32_t control;
} STANDARD_CONTROLS[] = {
    {0, PAD_CONTROL_SOUTH},          {1, PAD_CONTROL_EAST},  {2, PAD_CONTROL_WEST},
    {3, PAD_CONTROL_NORTH},
    {4, PAD_CONTROL_LEFT_SHOULDER},  {5, PAD_CONTROL_RIGHT_SHOULDER},
    {8, PAD_CONTROL_BACK},           {9, PAD_CONTROL_START}, {12, PAD_CONTROL_UP},
    {13, PAD_CONTROL_DOWN},          {14, PAD_CONTROL_LEFT}, {15, PAD_CONTROL_RIGHT},
};
constexpr int STICK_LEFT_BIT = 1 << 16;
constexpr int STICK_RIGHT_BIT = 1 << 17;

// Every pad's standard buttons held, bit n for button n, with the left stick past its dead
// zone, a third of its travel, in stickLeft and stickRight.
EM_JS(int, heldPadButtons, (int stickLeft, int stickRight), {
    var bits = 0;
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; ++i) {
        var pad = pads[i];
        if (!pad || !pad.connected) continue;
        for (var b = 0; b < pad.buttons.length && b < 16; ++b) {
            if (pad.buttons[b].pressed) bits |= 1 << b;
        }
        var x = pad.axes.length > 0 ? pad.axes[0] : 0;
        if (x < -1 / 3) bits |= stickLeft;
        if (x > 1 / 3) bits |= stickRight;
    }
    return bits;
});

// A button held now that was not at the last read is the kind of input used.
void noteUsed(InputKind kind, int held, int& before) {
    if ((held & ~before) != 0) inputUsed(kind);
    before = held;
}

}  // namespace

// A finger on the canvas, at (x, y) of the frame (800 x 600, y up from the bottom).
extern "C" EMSCRIPTEN_KEEPALIVE void webFrameTapped(float x, float y) { frameTapped(x, y); }
// The page's touch screen is held upright (the page tells at the start and at each turn).
extern "C" EMSCRIPTEN_KEEPALIVE void webPictureUpright(int upright) { g_inputUsed.upright = upright != 0; }

void addControlKeys(uint8_t keys[256]) {
    static int buttonsBefore = 0;
    static int padBefore = 0;
    static bool named = false;
    if (!named) {
        named = true;
        for (unsigned i = 0; i < sizeof PAGE_BUTTONS / sizeof PAGE_BUTTONS[0]; ++i)
            nameControlBit(PAGE_BUTTONS[i].name, 1 << i);
    }
    const int buttons = heldPageButtons();
    noteUsed(InputKind::Touch, buttons, buttonsBefore);
    for (unsigned i = 0; i < sizeof PAGE_BUTTONS / sizeof PAGE_BUTTONS[0]; ++i)
        if (buttons & (1 << i)) keys[PAGE_BUTTONS[i].key] = 0x80;

    const int pad = heldPadButtons(STICK_LEFT_BIT, STICK_RIGHT_BIT);
    noteUsed(InputKind::Pad, pad, padBefore);
    uint32_t held = 0;
    for (const auto& c : STANDARD_CONTROLS)
        if (pad & (1 << c.button)) held |= c.control;
    if (pad & STICK_LEFT_BIT) held |= PAD_CONTROL_STICK_LEFT;
    if (pad & STICK_RIGHT_BIT) held |= PAD_CONTROL_STICK_RIGHT;
    padControlKeys(held, keys);
}
