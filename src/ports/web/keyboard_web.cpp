// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/web/keyboard_web.h"

#include <emscripten/html5.h>

#include <cstring>

#include "input/input_used.h"
#include "input/key_codes.h"
#include "ports/web/web_page.h"

namespace {

// Turns the browser's key events into a 256-entry table of key states indexed by DirectInput code.
// keyChanged looks each event's name up in keyTable and records it in two shared arrays: held
// follows the key down and up, tapped remembers a press until forgetKeyTaps. copyHeldKeys merges
// both into the caller's snapshot. startKeyboard must run before any event arrives, and the taps
// must be forgotten after each drawn frame, or a released key goes on reading as down.
struct KeyPair {
    const char* code;
    uint8_t dik;
};

// The same keys as the desktop's: main block, function keys, editing and arrow block,
// keypad, and the extra keys of international and multimedia keyboards.
constexpr KeyPair keyTable[] = {
    {"Escape", DIK_ESCAPE},
    {"Digit1", DIK_1}, {"Digit2", DIK_2}, {"Digit3", DIK_3}, {"Digit4", DIK_4}, {"Digit5", DIK_5},
    {"Digit6", DIK_6}, {"Digit7", DIK_7}, {"Digit8", DIK_8}, {"Digit9", DIK_9}, {"Digit0", 0x0B},
    {"Minus", 0x0C}, {"Equal", 0x0D}, {"Backspace", 0x0E}, {"Tab", 0x0F},
    {"KeyQ", 0x10}, {"KeyW", 0x11}, {"KeyE", 0x12}, {"KeyR", 0x13}, {"KeyT", 0x14}, {"KeyY", 0x15},
    {"KeyU", 0x16}, {"KeyI", 0x17}, {"KeyO", 0x18}, {"KeyP", DIK_P},
    {"BracketLeft", 0x1A}, {"BracketRight", 0x1B}, {"Enter", 0x1C}, {"ControlLeft", 0x1D},
    {"KeyA", DIK_A}, {"KeyS", 0x1F}, {"KeyD", 0x20}, {"KeyF", 0x21}, {"KeyG", 0x22}, {"KeyH", 0x23},
    {"KeyJ", 0x24}, {"KeyK", 0x25}, {"KeyL", 0x26},
    {"Semicolon", 0x27}, {"Quote", 0x28}, {"Backquote", 0x29}, {"ShiftLeft", 0x2A}, {"Backslash", 0x2B},
    {"KeyZ", 0x2C}, {"KeyX", 0x2D}, {"KeyC", 0x2E}, {"KeyV", DIK_V}, {"KeyB", 0x30}, {"KeyN", 0x31},
    {"KeyM", DIK_M},
    {"Comma", 0x33}, {"Period", 0x34}, {"Slash", 0x35}, {"ShiftRight", 0x36}, {"NumpadMultiply", 0x37},
    {"AltLeft", 0x38}, {"Space", DIK_SPACE}, {"CapsLock", 0x3A},
    {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40}, {"F7", 0x41},
    {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44},
    {"NumLock", 0x45}, {"ScrollLock", 0x46},
    {"Numpad7", 0x47}, {"Numpad8", 0x48}, {"Numpad9", 0x49}, {"NumpadSubtract", 0x4A},
    {"Numpad4", 0x4B}, {"Numpad5", 0x4C}, {"Numpad6", 0x4D}, {"NumpadAdd", 0x4E},
    {"Numpad1", 0x4F}, {"Numpad2", 0x50}, {"Numpad3", 0x51}, {"Numpad0", 0x52}, {"NumpadDecimal", 0x53},
    {"IntlBackslash", 0x56}, {"F11", 0x57}, {"F12", 0x58}, {"F13", 0x64}, {"F14", 0x65}, {"F15", 0x66},
    {"KanaMode", 0x70}, {"IntlRo", 0x73}, {"Convert", 0x79}, {"NonConvert", 0x7B}, {"IntlYen", 0x7D},
    {"NumpadEqual", 0x8D}, {"MediaTrackPrevious", 0x90}, {"MediaTrackNext", 0x99},
    {"NumpadEnter", 0x9C}, {"ControlRight", 0x9D},
    {"AudioVolumeMute", 0xA0}, {"LaunchApp2", 0xA1}, {"MediaPlayPause", 0xA2}, {"MediaStop", 0xA4},
    {"AudioVolumeDown", 0xAE}, {"AudioVolumeUp", 0xB0}, {"BrowserHome", 0xB2}, {"NumpadComma", 0xB3},
    {"NumpadDivide", 0xB5}, {"PrintScreen", 0xB7}, {"AltRight", 0xB8}, {"Pause", DIK_PAUSE},
    {"Home", 0xC7}, {"ArrowUp", 0xC8}, {"PageUp", 0xC9}, {"ArrowLeft", DIK_LEFT}, {"ArrowRight", DIK_RIGHT},
    {"End", 0xCF}, {"ArrowDown", 0xD0}, {"PageDown", 0xD1}, {"Insert", 0xD2}, {"Delete", 0xD3},
    {"MetaLeft", 0xDB}, {"MetaRight", 0xDC}, {"ContextMenu", 0xDD}, {"Power", 0xDE}, {"Sleep", 0xDF},
    {"BrowserSearch", 0xE5}, {"BrowserFavorites", 0xE6}, {"BrowserRefresh", 0xE7}, {"BrowserStop", 0xE8},
    {"BrowserForward", 0xE9}, {"BrowserBack", 0xEA}, {"LaunchApp1", 0xEB}, {"LaunchMail", 0xEC},
    {"MediaSelect", 0xED},
};

// 0x80 while the key is down, 0 otherwise. Entry 0 stays unused, since code 0 means a key without
// a place in the table.
uint8_t held[256];
// The keys that went down since the last frame: a tap between two frames still counts once.
uint8_t tapped[256];

// The page keeps what the browser does with keys the game has no use for, and with the
// shortcuts of Ctrl and the system key (reload, close the tab); F11 is the page's own. F1 is
// the game's options screen, not the browser's help.
bool keepFromBrowser(const EmscriptenKeyboardEvent& event, uint8_t code) {
    // Only the browser's own action is at stake here: with Ctrl+R the event is left to the
    // browser, yet keyChanged has already marked 0x13 as held.
    if (code == 0 || event.ctrlKey || event.metaKey) return false;
    // The lower bound is strict so that F1 (0x3B) goes on to the next line and is kept for the
    // game, while F5 (0x3F) stops here.
    if (code > DIK_F1 && code <= 0x44) return false;  // F2 .. F10
    return code != 0x57 && code != 0x58;              // F11, F12
}

// Serves both keydown and keyup, told apart by eventType. Returning EM_TRUE makes emscripten
// prevent the browser's default action.
EM_BOOL keyChanged(int eventType, const EmscriptenKeyboardEvent* event, void*) {
    const uint8_t code = directInputCode(event->code);
    if (code != 0) held[code] = eventType == EMSCRIPTEN_EVENT_KEYDOWN ? 0x80 : 0;
    // Keyup leaves this mark alone, so a press and release between two frames ends with held at 0
    // and tapped at 0x80.
    if (code != 0 && eventType == EMSCRIPTEN_EVENT_KEYDOWN) tapped[code] = 0x80;
    // The browser repeats keydown while a key stays down; only the first one is reported as input
    // used.
    if (code != 0 && eventType == EMSCRIPTEN_EVENT_KEYDOWN && !event->repeat) inputUsed(InputKind::Keys);
    return keepFromBrowser(*event, code) ? EM_TRUE : EM_FALSE;
}

}  // namespace

// Compares the whole name, case included, down the table until one matches.
uint8_t directInputCode(const char* code) {
    if (code == nullptr) return 0;
    for (const KeyPair& pair : keyTable) {
        if (std::strcmp(pair.code, code) == 0) return pair.dik;
    }
    return 0;
}

void startKeyboard() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyChanged);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyChanged);
}

// A null callback removes the handler. The arrays are cleared as well, because the keyup of a key
// still down would no longer be heard.
void stopKeyboard() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    releaseAllKeys();
}

void releaseAllKeys() {
    std::memset(held, 0, sizeof held);
    forgetKeyTaps();
}

void forgetKeyTaps() { std::memset(tapped, 0, sizeof tapped); }

void copyHeldKeys(uint8_t keys[256]) {
    // Either array is enough: 0 | 0x80 gives 0x80 for a tap already released. Reading clears
    // nothing, so several reads in one frame agree.
    for (int code = 0; code < 256; ++code) keys[code] = held[code] | tapped[code];
    // Comes after the loop, which assigns all 256 entries and would overwrite anything added
    // earlier.
    addControlKeys(keys);
}
