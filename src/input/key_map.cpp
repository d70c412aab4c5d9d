// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/key_map.h"

#include <cctype>
#include <cstring>

// Turns a physical key snapshot into the logical one through a map of one key per action, and
// translates key codes to names and back. assignKey changes a map by exchanging keys, so actions
// that start on different keys stay on different keys. applyKeyMap then reads the map for each
// snapshot, working from a private copy of the input.
KeyMap g_keyMap = defaultKeyMap();

namespace {

struct KeyNameRow {
    uint8_t code;
    const char* name;
};

// The keys of the keyboard by their places on a US layout, as the snapshot numbers them.
constexpr KeyNameRow KEY_NAMES[] = {
    {0x01, "Escape"}, {0x02, "1"}, {0x03, "2"}, {0x04, "3"}, {0x05, "4"}, {0x06, "5"}, {0x07, "6"},
    {0x08, "7"}, {0x09, "8"}, {0x0A, "9"}, {0x0B, "0"}, {0x0C, "Minus"}, {0x0D, "Equals"},
    {0x0E, "Backspace"}, {0x0F, "Tab"}, {0x10, "Q"}, {0x11, "W"}, {0x12, "E"}, {0x13, "R"}, {0x14, "T"},
    {0x15, "Y"}, {0x16, "U"}, {0x17, "I"}, {0x18, "O"}, {0x19, "P"}, {0x1A, "LeftBracket"},
    {0x1B, "RightBracket"}, {0x1C, "Return"}, {0x1D, "LeftCtrl"}, {0x1E, "A"}, {0x1F, "S"}, {0x20, "D"},
    {0x21, "F"}, {0x22, "G"}, {0x23, "H"}, {0x24, "J"}, {0x25, "K"}, {0x26, "L"}, {0x27, "Semicolon"},
    {0x28, "Apostrophe"}, {0x29, "Grave"}, {0x2A, "LeftShift"}, {0x2B, "Backslash"}, {0x2C, "Z"},
    {0x2D, "X"}, {0x2E, "C"}, {0x2F, "V"}, {0x30, "B"}, {0x31, "N"}, {0x32, "M"}, {0x33, "Comma"},
    {0x34, "Period"}, {0x35, "Slash"}, {0x36, "RightShift"}, {0x37, "NumMultiply"}, {0x38, "LeftAlt"},
    {0x39, "Space"}, {0x3A, "CapsLock"}, {0x3B, "F1"}, {0x3C, "F2"}, {0x3D, "F3"}, {0x3E, "F4"},
    {0x3F, "F5"}, {0x40, "F6"}, {0x41, "F7"}, {0x42, "F8"}, {0x43, "F9"}, {0x44, "F10"},
    {0x45, "NumLock"}, {0x46, "ScrollLock"}, {0x47, "Num7"}, {0x48, "Num8"}, {0x49, "Num9"},
    {0x4A, "NumMinus"}, {0x4B, "Num4"}, {0x4C, "Num5"}, {0x4D, "Num6"}, {0x4E, "NumPlus"},
    {0x4F, "Num1"}, {0x50, "Num2"}, {0x51, "Num3"}, {0x52, "Num0"}, {0x53, "NumPeriod"},
    {0x56, "Less"}, {0x57, "F11"}, {0x58, "F12"}, {0x9C, "NumEnter"}, {0x9D, "RightCtrl"},
    {0xB5, "NumDivide"}, {0xB8, "RightAlt"}, {0xC5, "Pause"}, {0xC7, "Home"}, {0xC8, "Up"},
    {0xC9, "PageUp"}, {0xCB, "Left"}, {0xCD, "Right"}, {0xCF, "End"}, {0xD0, "Down"},
    {0xD1, "PageDown"}, {0xD2, "Insert"}, {0xD3, "Delete"},
};

// The casts keep a byte above 0x7F from reaching tolower as a negative value, which it does not
// accept.
bool sameName(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // True only when both names end together: "F1" against "F10" stops at the terminator against
    // '0' and differs.
    return *a == *b;
}

bool isActionKey(uint8_t code) {
    for (uint8_t logical : KEY_ACTIONS)
        if (logical == code) return true;
    return false;
}

}  // namespace

KeyMap defaultKeyMap() {
    KeyMap map = {};
    for (int i = 0; i < KEY_ACTION_COUNT; ++i) map.keys[i] = KEY_ACTIONS[i];
    return map;
}

bool isDefaultKeyMap(const KeyMap& map) {
    for (int i = 0; i < KEY_ACTION_COUNT; ++i)
        if (map.keys[i] != KEY_ACTIONS[i]) return false;
    return true;
}

const char* keyName(uint8_t code) {
    for (const KeyNameRow& row : KEY_NAMES)
        if (row.code == code) return row.name;
    return nullptr;
}

uint8_t keyNamed(const char* name) {
    if (name == nullptr) return 0;
    for (const KeyNameRow& row : KEY_NAMES)
        if (sameName(row.name, name)) return row.code;
    // No row has code 0, so 0 cannot be mistaken for a key.
    return 0;
}

bool keyAssignable(uint8_t code) { return code != DIK_ESCAPE && code != DIK_F1 && keyName(code) != nullptr; }

// The options action starts on F1, which no action may take: it takes its own default back
// only. Its old key is never handed to another action when that key is F1.
bool assignKey(KeyMap& map, int action, uint8_t code) {
    if (action < 0 || action >= KEY_ACTION_COUNT) return false;
    if (!keyAssignable(code) && !(action == ACTION_OPTIONS && code == DIK_F1)) return false;
    for (int other = 0; other < KEY_ACTION_COUNT; ++other) {
        if (other == action || map.keys[other] != code) continue;
        const uint8_t old = map.keys[action];
        // old is the same on every turn of the loop, so this refusal comes before any write and
        // the map stays whole.
        if (old == DIK_F1) return false;  // the other action cannot take F1
        // From the default map, giving ACTION_LEFT the key DIK_A hands DIK_LEFT to ACTION_BOOST.
        map.keys[other] = old;
    }
    map.keys[action] = code;
    return true;
}

void applyKeyMap(const KeyMap& map, const uint8_t in[256], uint8_t out[256]) {
    uint8_t held[256];
    std::memcpy(held, in, sizeof held);  // in and out may be the same snapshot
    std::memcpy(out, held, sizeof held);
    // With fire on Z (0x2C), Z itself is cleared here and shows up only as Space. Keys that are
    // some action's logical key are skipped, since the next loop overwrites them all.
    for (uint8_t physical : map.keys)
        if (!isActionKey(physical) && physical != DIK_ESCAPE && physical != DIK_F1) out[physical] = 0;
    // Read from held, not out, so two actions that exchanged keys both see the original state. A
    // default key that no action uses any more reads as up: with fire on Z, pressing Space alone
    // leaves Space up.
    for (int i = 0; i < KEY_ACTION_COUNT; ++i) out[KEY_ACTIONS[i]] = held[map.keys[i]];
    // The loop has just set F1 from the options action's key alone; this adds the physical F1
    // back.
    out[DIK_F1] |= held[DIK_F1];
}
