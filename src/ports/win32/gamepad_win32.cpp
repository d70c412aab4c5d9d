// SPDX-License-Identifier: GPL-3.0-or-later
// XInput pads, read into the keyboard snapshot: the game sees one keyboard, whether the
// player uses the keys, a pad or both. The DLL is loaded at run time, so a system without it
// plays with the keyboard alone. Pads may be plugged in and out at any time.
#include <windows.h>

#include "input/input_used.h"
#include "platform/platform.h"
#include "ports/win32/win32_backend.h"
#include "ports/win32/xinput_keys.h"

namespace {

// The state record of XInputGetState, by its published layout.
struct PadState {
    DWORD packetNumber;
    WORD buttons;
    BYTE leftTrigger;
    BYTE rightTrigger;
    SHORT thumbLX;
    SHORT thumbLY;
    SHORT thumbRX;
    SHORT thumbRY;
};
using GetState = DWORD(WINAPI*)(DWORD, PadState*);

constexpr DWORD PAD_SLOTS = 4;
// Asking an empty slot costs the system a device search: those are asked once a second.
constexpr uint32_t EMPTY_SLOT_PERIOD_MS = 1000;

GetState getState = nullptr;
bool loaded = false;
bool connected[PAD_SLOTS] = {};
// The keys each pad held at the last read: one it holds since is the pad used.
uint8_t padKeysBefore[PAD_SLOTS][256] = {};
uint32_t lastSearch = 0;
bool searched = false;

void load() {
    loaded = true;
    for (const char* name : {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"}) {
        if (HMODULE dll = LoadLibraryA(name)) {
            getState = reinterpret_cast<GetState>(reinterpret_cast<void*>(GetProcAddress(dll, "XInputGetState")));
            if (getState != nullptr) return;
            FreeLibrary(dll);
        }
    }
}

}  // namespace

void gamepadKeys(uint8_t keyState[256]) {
    if (!loaded) load();
    if (getState == nullptr) return;
    const uint32_t now = tickCount();
    const bool search = !searched || now - lastSearch >= EMPTY_SLOT_PERIOD_MS;
    if (search) {
        searched = true;
        lastSearch = now;
    }
    for (DWORD slot = 0; slot < PAD_SLOTS; ++slot) {
        if (!connected[slot] && !search) continue;
        PadState state = {};
        connected[slot] = getState(slot, &state) == ERROR_SUCCESS;
        uint8_t held[256] = {};
        if (connected[slot]) padKeys(state.buttons, state.thumbLX, held);
        inputUsedIfPressed(InputKind::Pad, held, padKeysBefore[slot]);
        for (int code = 0; code < 256; ++code) keyState[code] |= held[code];
    }
}
