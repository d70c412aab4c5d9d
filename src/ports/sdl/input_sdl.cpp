// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and the mouse on SDL, read as immediate snapshots that, as exclusive
// foreground devices, come up empty while the game window lacks the focus.
#include <SDL.h>

#include <cstring>

#include "input/input_devices.h"
#include "platform/message_box.h"
#include "platform/keys_now.h"
#include "platform/window_state.h"
#include "ports/sdl/keyboard_sdl.h"
#include "ports/sdl/sdl_backend.h"

namespace {

// What directInput points at once init has started SDL's event handling.
struct SdlDevices {
    AcquiredDevice keyboard;
    AcquiredDevice mouse;
};
SdlDevices devices;

// The keys that went down since the last frame, by SDL scancode, in SDL's own layout.
Uint8 keyTaps[SDL_NUM_SCANCODES] = {};

// What the keyboard holds now, and the keys tapped since the last frame.
void readSdlKeys(uint8_t keys[256]) {
    int sdlKeyCount = 0;
    const Uint8* sdlKeys = SDL_GetKeyboardState(&sdlKeyCount);
    keyStateFromSdl(sdlKeys, sdlKeyCount, keys);
    keyStateFromSdl(keyTaps, SDL_NUM_SCANCODES, keys);
    gamepadKeys(keys);
}

InputResult initFailed(void* window, const char* text) {
    showMessageBox(window, text, "Error", BOX_ICON_EXCLAMATION);
    return INPUT_FAIL;
}

}  // namespace

InputResult InputDevices::init(void* windowHandle) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return initFailed(windowHandle, "¡No se pudo inicializar DInput!");
    directInput = &devices;

    const Uint8* sdlKeys = SDL_GetKeyboardState(nullptr);
    if (sdlKeys == nullptr) return initFailed(windowHandle, "¡No se pudo crear el objeto teclado!");
    keyboard = const_cast<Uint8*>(sdlKeys);
    // The devices belong to a window: without one they cannot be tied to its focus.
    if (windowHandle == nullptr)
        return initFailed(windowHandle, "¡No se pudo especificar el formato de datos del teclado!");
    // create has just given the window the focus, though its event may not have come in yet:
    // the devices are acquired, and a read fails only if the focus is missing by then.
    devices.keyboard.acquired = true;

    mouse = windowHandle;
    devices.mouse.acquired = true;
    return INPUT_OK;
}

void inputFocusLost() {
    forgetKeyTaps();  // every key counts as released while the focus is away
    devices.keyboard.acquired = false;
    devices.mouse.acquired = false;
}

// Re-acquiring the keyboard here, in the pause's read as in the game's, spares the next read
// its empty one.
void readKeyDevices(void* keyboard, uint8_t keys[256]) {
    if (keyboard == nullptr || !deviceReadable(devices.keyboard, windowHasFocus())) return;
    readSdlKeys(keys);
}

void keyWentDown(SDL_Scancode scancode) {
    if (scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES) keyTaps[scancode] = 1;
}

void forgetKeyTaps() {
    SDL_memset(keyTaps, 0, sizeof keyTaps);
    forgetPadTaps();
}

// The mouse keeps its last state when a read fails. Nothing in the game consults it.
InputResult InputDevices::readMouse() {
    if (mouse == nullptr) return INPUT_OK;
    if (!deviceReadable(devices.mouse, windowHasFocus())) return INPUT_OK;
    int dx = 0;
    int dy = 0;
    const Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    mouseState.lX = dx;
    mouseState.lY = dy;
    mouseState.lZ = 0;
    for (int i = 0; i < 8; ++i) mouseState.rgbButtons[i] = (buttons & SDL_BUTTON(i + 1)) ? 0x80 : 0;
    return INPUT_OK;
}

InputDevices::~InputDevices() {
    keyboard = nullptr;
    mouse = nullptr;
    // After the program's SDL_Quit there is nothing left to release.
    if (directInput != nullptr && SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    directInput = nullptr;
}

// A press is told by the snapshot's change: none is counted.
void readKeyPresses(uint8_t presses[256]) { std::memset(presses, 0, 256); }
