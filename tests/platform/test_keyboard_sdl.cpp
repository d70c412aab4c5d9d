// SPDX-License-Identifier: GPL-3.0-or-later
// The key snapshot on SDL: the scancode table and the devices' tie to the window's focus.
#include <gtest/gtest.h>

#include <map>

#include "input/input_devices.h"
#include "ports/sdl/keyboard_sdl.h"

namespace {

TEST(KeyboardSdl, ScancodesMapToDirectInputCodes) {
    const std::pair<SDL_Scancode, int> cases[] = {
        // The game's own keys.
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_1, DIK_1}, {SDL_SCANCODE_5, DIK_5},
        {SDL_SCANCODE_9, DIK_9}, {SDL_SCANCODE_A, DIK_A}, {SDL_SCANCODE_V, DIK_V},
        {SDL_SCANCODE_SPACE, DIK_SPACE}, {SDL_SCANCODE_LEFT, DIK_LEFT}, {SDL_SCANCODE_RIGHT, DIK_RIGHT},
        // The rest of the main keyboard, rows and modifiers.
        {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_L, 0x26},
        {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
        // Arrows and the editing block.
        {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_DELETE, 0xD3},
        // The keypad.
        {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_5, 0x4C},
        {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_PLUS, 0x4E},
        {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        // Keys with no code, and the end of the scancodes.
        {SDL_SCANCODE_UNKNOWN, 0}, {SDL_SCANCODE_F24, 0}, {SDL_NUM_SCANCODES, 0},
    };
    for (const auto& [scancode, code] : cases) {
        EXPECT_EQ(directInputCode(scancode), code) << SDL_GetScancodeName(scancode);
    }
}

TEST(KeyboardSdl, EveryLetterDigitFunctionAndKeypadKeyHasItsOwnCode) {
    std::map<int, SDL_Scancode> owner;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const auto scancode = static_cast<SDL_Scancode>(s);
        const int code = directInputCode(scancode);
        if (code == 0) continue;
        const auto [where, fresh] = owner.emplace(code, scancode);
        EXPECT_TRUE(fresh) << SDL_GetScancodeName(scancode) << " and " << SDL_GetScancodeName(where->second)
                           << " share code " << code;
    }
    auto mapped = [](int first, int last) {
        for (int s = first; s <= last; ++s) {
            EXPECT_NE(directInputCode(static_cast<SDL_Scancode>(s)), 0)
                << SDL_GetScancodeName(static_cast<SDL_Scancode>(s));
        }
    };
    mapped(SDL_SCANCODE_A, SDL_SCANCODE_Z);
    mapped(SDL_SCANCODE_1, SDL_SCANCODE_0);
    mapped(SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSLASH);  // Return .. backslash
    mapped(SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_SLASH);
    mapped(SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_UP);   // F1 .. F12, the editing block, arrows
    mapped(SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_KP_PERIOD);
    mapped(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RGUI);
}

TEST(KeyboardSdl, SnapshotHoldsOnlyTheKeysThatAreDown) {
    Uint8 sdlState[SDL_NUM_SCANCODES] = {};
    sdlState[SDL_SCANCODE_LEFT] = 1;
    sdlState[SDL_SCANCODE_SPACE] = 1;
    sdlState[SDL_SCANCODE_F24] = 1;  // no code: nothing to show
    uint8_t keyState[256] = {};
    keyStateFromSdl(sdlState, SDL_NUM_SCANCODES, keyState);
    for (int code = 0; code < 256; ++code) {
        const bool down = code == DIK_LEFT || code == DIK_SPACE;
        EXPECT_EQ(keyState[code], down ? 0x80 : 0) << code;
    }
}

// Losing the focus loses the device; with the focus back, the first read acquires it again
// and still fails, the next one succeeds.
TEST(KeyboardSdl, FocusLossSequence) {
    AcquiredDevice device;
    device.acquired = true;
    const std::pair<bool, bool> focusedThenReadable[] = {
        {true, true}, {false, false}, {false, false}, {true, false}, {true, true}, {true, true},
    };
    for (const auto& [focused, readable] : focusedThenReadable) {
        EXPECT_EQ(deviceReadable(device, focused), readable);
    }

    AcquiredDevice neverAcquired;  // init ran before the window had the focus
    EXPECT_FALSE(deviceReadable(neverAcquired, true));
    EXPECT_TRUE(deviceReadable(neverAcquired, true));
}

}  // namespace
