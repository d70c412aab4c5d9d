// SPDX-License-Identifier: GPL-3.0-or-later
// Gamepads on SDL, read into the keyboard snapshot: the game sees one keyboard, whether the
// player uses the keys, a pad or both at once. Pads may be plugged in and out at any time.
#include <SDL.h>

#include <vector>

#include "input/input_used.h"
#include "input/pad_keys.h"
#include "ports/sdl/keyboard_sdl.h"
#include "ports/sdl/sdl_backend.h"

namespace {

bool started = false;
std::vector<SDL_GameController*> pads;
uint32_t padTaps = 0;  // the controls that went down since the last frame

// SDL's buttons by their places: A is the bottom face button, B the right, X the left, Y the top.
constexpr struct {
    SDL_GameControllerButton button;
    uint32_t control;
} SDL_PAD_CONTROLS[] = {
    {SDL_CONTROLLER_BUTTON_A, PAD_CONTROL_SOUTH},
    {SDL_CONTROLLER_BUTTON_B, PAD_CONTROL_EAST},
    {SDL_CONTROLLER_BUTTON_X, PAD_CONTROL_WEST},
    {SDL_CONTROLLER_BUTTON_Y, PAD_CONTROL_NORTH},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_CONTROL_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_CONTROL_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_BACK, PAD_CONTROL_BACK},
    {SDL_CONTROLLER_BUTTON_START, PAD_CONTROL_START},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_CONTROL_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_CONTROL_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_CONTROL_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_CONTROL_RIGHT},
};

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

// A button tapped between two frames counts as held in the next read, as a key tapped does:
// as the pad's, never as the keyboard's, whose keys the player may have given other actions.
void padButtonWentDown(Uint8 button) {
    inputUsed(InputKind::Pad);
    for (const auto& c : SDL_PAD_CONTROLS)
        if (c.button == button) padTaps |= c.control;
}

void forgetPadTaps() { padTaps = 0; }

void gamepadKeys(uint8_t keyState[256]) {
    if (!started) {
        started = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no pads: the keyboard alone
    }
    if (padTaps != 0) padControlKeys(padTaps, keyState);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    followPlugs();
    for (SDL_GameController* pad : pads) {
        uint32_t held = padStickControls(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        for (const auto& c : SDL_PAD_CONTROLS)
            if (SDL_GameControllerGetButton(pad, c.button) != 0) held |= c.control;
        padControlKeys(held, keyState);
    }
}
