// SPDX-License-Identifier: GPL-3.0-or-later
// Gamepads on SDL, read into the keyboard snapshot: the game sees one keyboard, whether the
// player uses the keys, a pad or both at once. Pads may be plugged in and out at any time.
#include <SDL.h>

#include <vector>

#include "input/key_codes.h"
#include "platform/sdl/sdl_backend.h"

namespace {

bool started = false;
std::vector<SDL_GameController*> pads;

// A stick pushed less than about a third of the way counts as centred: worn sticks rest a
// little off centre.
constexpr Sint16 STICK_DEAD_ZONE = 12000;  // of 32767

bool isOpen(SDL_JoystickID id) {
    for (SDL_GameController* pad : pads) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return true;
    }
    return false;
}

// Closes the pads that were unplugged and opens the ones that are new.
void followPlugs() {
    for (auto it = pads.begin(); it != pads.end();) {
        if (SDL_GameControllerGetAttached(*it) == SDL_TRUE) {
            ++it;
        } else {
            SDL_GameControllerClose(*it);
            it = pads.erase(it);
        }
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE || isOpen(SDL_JoystickGetDeviceInstanceID(i))) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) pads.push_back(pad);
    }
}

}  // namespace

// A button tapped between two frames counts as the key it stands for would.
void padButtonWentDown(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: keyWentDown(SDL_SCANCODE_LEFT); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: keyWentDown(SDL_SCANCODE_RIGHT); break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: keyWentDown(SDL_SCANCODE_UP); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: keyWentDown(SDL_SCANCODE_DOWN); break;
    case SDL_CONTROLLER_BUTTON_Y: keyWentDown(SDL_SCANCODE_F1); break;
    case SDL_CONTROLLER_BUTTON_A: keyWentDown(SDL_SCANCODE_SPACE); break;
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: keyWentDown(SDL_SCANCODE_A); break;
    case SDL_CONTROLLER_BUTTON_START: keyWentDown(SDL_SCANCODE_PAUSE); break;
    case SDL_CONTROLLER_BUTTON_BACK: keyWentDown(SDL_SCANCODE_V); break;
    default: break;
    }
}

void gamepadKeys(uint8_t keyState[256]) {
    if (!started) {
        started = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no pads: the keyboard alone
    }
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    followPlugs();
    for (SDL_GameController* pad : pads) {
        const auto held = [pad](SDL_GameControllerButton button) {
            return SDL_GameControllerGetButton(pad, button) != 0;
        };
        const Sint16 stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        if (held(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || stickX < -STICK_DEAD_ZONE) keyState[DIK_LEFT] = 0x80;
        if (held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || stickX > STICK_DEAD_ZONE) keyState[DIK_RIGHT] = 0x80;
        if (held(SDL_CONTROLLER_BUTTON_DPAD_UP)) keyState[DIK_UP] = 0x80;
        if (held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) keyState[DIK_DOWN] = 0x80;
        if (held(SDL_CONTROLLER_BUTTON_A)) keyState[DIK_SPACE] = 0x80;
        if (held(SDL_CONTROLLER_BUTTON_Y)) keyState[DIK_F1] = 0x80;
        if (held(SDL_CONTROLLER_BUTTON_X) || held(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ||
            held(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER))
            keyState[DIK_A] = 0x80;
        if (held(SDL_CONTROLLER_BUTTON_START)) keyState[DIK_PAUSE] = 0x80;
        if (held(SDL_CONTROLLER_BUTTON_BACK)) keyState[DIK_V] = 0x80;
    }
}
