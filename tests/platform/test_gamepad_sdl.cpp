// SPDX-License-Identifier: GPL-3.0-or-later
// A gamepad through SDL's own event path, with SDL's virtual joystick standing in for the
// pad and the dummy video driver for the screen: its buttons and stick reach the keyboard
// snapshot as the keys they stand for, and the game plays with them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "game/player.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "input/key_map.h"
#include "input/pad_map.h"
#include "platform/keys_now.h"
#include "input/input_used.h"
#include "platform/gl_window.h"
#include "platform/platform.h"
#include "ports/sdl/sdl_backend.h"
#include "platform/sound_controls.h"
#include "shell/option_table.h"
#include "shell/options.h"
#include "shell/options_screen.h"

namespace {

// An 800 x 600 window for the rules to read while a test plays, the one before put back
// however the test ends.
struct PlayWindow {
    PlayWindow() {
        screen.width = 800;
        screen.height = 600;
        g_window = &screen;
    }
    ~PlayWindow() { g_window = before; }
    PlayWindow(const PlayWindow&) = delete;
    PlayWindow& operator=(const PlayWindow&) = delete;

    GLWindow screen;
    GLWindow* const before = g_window;
};

class GamepadSdl : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(devices.init(&window), INPUT_OK);
        SDL_Event focus;
        SDL_zero(focus);
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&focus);
        pump();
        devices.poll();  // starts the pads, before any is plugged in

        // Plugged in while the game runs.
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        padIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(padIndex, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(padIndex);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        pump();
    }
    void TearDown() override {
        if (pad != nullptr) SDL_JoystickClose(pad);
        if (padIndex >= 0) SDL_JoystickDetachVirtual(padIndex);
        pump();
        devices.poll();  // the pad is gone: closed
    }

    static void pump() {
        int exitCode = 0;
        while (pumpMessage(exitCode) == PumpResult::Dispatched) {
        }
    }
    // Sets the pad, lets SDL deliver it and polls.
    void hold(const std::vector<SDL_GameControllerButton>& buttons, Sint16 stickX) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SDL_JoystickSetVirtualButton(pad, b, 0);
        for (SDL_GameControllerButton b : buttons) SDL_JoystickSetVirtualButton(pad, b, 1);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, stickX);
        pump();
        devices.poll();
    }
    std::vector<int> keysDown() const {
        std::vector<int> down;
        for (int code = 0; code < 256; ++code)
            if (devices.keyDown(code)) down.push_back(code);
        return down;
    }

    int window = 0;
    InputDevices& devices = g_input;  // the game's own: the rules read it
    int padIndex = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(GamepadSdl, ButtonsAndStickAreKeys) {
    struct Case {
        std::vector<SDL_GameControllerButton> buttons;
        Sint16 stickX;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {{}, 0, {}},
        {{SDL_CONTROLLER_BUTTON_DPAD_LEFT}, 0, {DIK_LEFT}},
        {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, 0, {DIK_RIGHT}},
        {{}, -20000, {DIK_LEFT}},
        {{}, 20000, {DIK_RIGHT}},
        {{}, -9000, {}},  // inside the dead zone
        {{}, 9000, {}},
        {{SDL_CONTROLLER_BUTTON_A}, 0, {DIK_SPACE}},
        {{SDL_CONTROLLER_BUTTON_X}, 0, {DIK_A}},
        {{SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, 0, {DIK_A}},
        {{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, 0, {DIK_A}},
        {{SDL_CONTROLLER_BUTTON_START}, 0, {DIK_PAUSE}},
        {{SDL_CONTROLLER_BUTTON_BACK}, 0, {DIK_V}},
        {{SDL_CONTROLLER_BUTTON_DPAD_UP}, 0, {DIK_UP}},      // the options screen's rows
        {{SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 0, {DIK_DOWN}},
        {{SDL_CONTROLLER_BUTTON_Y}, 0, {DIK_F1}},            // opens the options screen
        {{SDL_CONTROLLER_BUTTON_B}, 0, {}},
    };
    for (const Case& c : cases) {
        hold(c.buttons, c.stickX);
        EXPECT_EQ(keysDown(), c.keys) << "buttons " << c.buttons.size() << ", stick " << c.stickX;
    }
}

// The pad and the keyboard together; without the focus neither counts.
TEST_F(GamepadSdl, PadJoinsTheKeyboardAndFollowsTheFocus) {
    Uint8* sdlKeys = static_cast<Uint8*>(devices.keyboard);
    sdlKeys[SDL_SCANCODE_LEFT] = 1;
    hold({SDL_CONTROLLER_BUTTON_A}, 0);
    EXPECT_EQ(keysDown(), (std::vector<int>{DIK_SPACE, DIK_LEFT}));
    sdlKeys[SDL_SCANCODE_LEFT] = 0;

    SDL_Event focus;
    SDL_zero(focus);
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    hold({SDL_CONTROLLER_BUTTON_A}, 0);
    EXPECT_EQ(keysDown(), std::vector<int>{});
}

// The player's keys turn the keyboard's keys into the actions; the pad's buttons stay as the
// pad gives them, even where a remapped key is the one a button stands for.
TEST_F(GamepadSdl, ThePlayersKeysLeaveThePadAsItIs) {
    Uint8* sdlKeys = static_cast<Uint8*>(devices.keyboard);
    ASSERT_TRUE(assignKey(g_keyMap, ACTION_FIRE, DIK_UP));
    ASSERT_TRUE(assignKey(g_keyMap, ACTION_LEFT, 0x2C));  // Z
    const struct {
        SDL_Scancode key;  // held on the keyboard, or none
        std::vector<SDL_GameControllerButton> buttons;
        std::vector<int> keys;
    } cases[] = {
        {SDL_SCANCODE_UP, {}, {DIK_SPACE}},
        {SDL_SCANCODE_SPACE, {}, {}},  // no action's key now
        {SDL_SCANCODE_Z, {}, {DIK_LEFT}},
        {SDL_SCANCODE_LEFT, {}, {}},
        {SDL_SCANCODE_ESCAPE, {}, {DIK_ESCAPE}},
        {SDL_SCANCODE_UNKNOWN, {SDL_CONTROLLER_BUTTON_A}, {DIK_SPACE}},
        {SDL_SCANCODE_UNKNOWN, {SDL_CONTROLLER_BUTTON_DPAD_UP}, {DIK_UP}},  // the options screen's up, not fire
        {SDL_SCANCODE_UNKNOWN, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {DIK_LEFT}},
        {SDL_SCANCODE_Z, {SDL_CONTROLLER_BUTTON_DPAD_UP}, {DIK_UP, DIK_LEFT}},
    };
    for (const auto& c : cases) {
        if (c.key != SDL_SCANCODE_UNKNOWN) sdlKeys[c.key] = 1;
        hold(c.buttons, 0);
        EXPECT_EQ(keysDown(), c.keys) << SDL_GetScancodeName(c.key) << ", buttons " << c.buttons.size();
        uint8_t now[256];
        readKeysNow(now);  // the pause's read, the same keys
        EXPECT_EQ(std::vector<uint8_t>(now, now + 256), std::vector<uint8_t>(devices.keyState, devices.keyState + 256));
        if (c.key != SDL_SCANCODE_UNKNOWN) sdlKeys[c.key] = 0;
    }
    // A tap of A between two frames: fire, as the pad has it, though Space is no action's.
    hold({}, 0);
    SDL_Event tap;
    SDL_zero(tap);
    tap.type = SDL_CONTROLLERBUTTONDOWN;
    tap.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_PushEvent(&tap);
    pump();
    devices.poll();
    EXPECT_EQ(keysDown(), std::vector<int>{DIK_SPACE});
}

// The pad's own map: fire given to B (east) on the options screen, with the pad.
TEST_F(GamepadSdl, APadButtonGivenOnTheOptionsScreen) {
    const uint8_t noKeys[256] = {};
    openOptionsScreen(noKeys);
    // Under the settings and the keys: the pad's fire.
    const int padFire = static_cast<int>(optionsScreenRows(false).size()) + KEY_ACTION_COUNT + ACTION_FIRE;
    g_optionsScreen.row = padFire;
    ASSERT_EQ(optionsRowValue(padFire), "A");
    uint8_t enter[256] = {};
    enter[DIK_RETURN] = 0x80;
    optionsScreenKeys(enter);
    EXPECT_EQ(optionsRowValue(padFire), "pulsa un boton");
    hold({SDL_CONTROLLER_BUTTON_B}, 0);
    uint8_t keys[256];
    readKeysNow(keys);
    optionsScreenKeys(keys);
    EXPECT_EQ(optionsRowValue(padFire), "B");
    EXPECT_EQ(g_padMap.controls[ACTION_FIRE], PAD_CONTROL_EAST);
    g_optionsScreen = OptionsScreen{};

    hold({SDL_CONTROLLER_BUTTON_B}, 0);
    EXPECT_EQ(keysDown(), std::vector<int>{DIK_SPACE});
    hold({SDL_CONTROLLER_BUTTON_A}, 0);
    EXPECT_EQ(keysDown(), std::vector<int>{});
    g_options = Options{};
}

// A game played with fire on Left Ctrl and left on Z reads, update by update, what one played
// with the default keys reads: the snapshot a recording keeps is the same, and so is the world.
TEST_F(GamepadSdl, AGamePlayedWithOtherKeysIsTheSameGame) {
    const PlayWindow screen;
    Uint8* sdlKeys = static_cast<Uint8*>(devices.keyboard);
    setSoundMuted(true);
    const auto play = [&](SDL_Scancode fire, SDL_Scancode left) {
        resetWorldToProgramStart();
        player.gameState = Playing;
        player.playerX = 300.0f;
        fireReady = true;
        std::vector<std::vector<uint8_t>> snapshots;
        for (int update = 0; update < 12; ++update) {
            sdlKeys[left] = update < 8 ? 1 : 0;
            sdlKeys[fire] = update % 3 == 0 ? 1 : 0;
            hold({}, 0);
            snapshots.emplace_back(devices.keyState, devices.keyState + 256);
            updatePlayer(16.0f);
        }
        sdlKeys[left] = 0;
        sdlKeys[fire] = 0;
        return std::make_pair(snapshots, std::make_pair(player.playerX, player.playerShots.size()));
    };
    const auto byDefault = play(SDL_SCANCODE_SPACE, SDL_SCANCODE_LEFT);
    ASSERT_TRUE(assignKey(g_keyMap, ACTION_FIRE, 0x1D));  // LeftCtrl
    ASSERT_TRUE(assignKey(g_keyMap, ACTION_LEFT, 0x2C));  // Z
    const auto remapped = play(SDL_SCANCODE_LCTRL, SDL_SCANCODE_Z);
    g_keyMap = defaultKeyMap();
    setSoundMuted(false);
    EXPECT_EQ(remapped.first, byDefault.first);
    EXPECT_EQ(remapped.second, byDefault.second);
    EXPECT_LT(byDefault.second.first, 300.0f);  // it moved
    EXPECT_GT(byDefault.second.second, 0u);     // and fired
}

// The options screen's footer follows the device last used: a pad's button or its stick past
// the dead zone, or a key's press (not its repeats).
TEST_F(GamepadSdl, TheDeviceLastUsed) {
    const auto key = [](Uint8 repeat) {
        SDL_Event press;
        SDL_zero(press);
        press.type = SDL_KEYDOWN;
        press.key.keysym.scancode = SDL_SCANCODE_DOWN;
        press.key.repeat = repeat;
        SDL_PushEvent(&press);
    };
    hold({}, 0);  // the poll opens the pad plugged in: its events come from then on
    g_inputUsed = InputUsed{};
    hold({SDL_CONTROLLER_BUTTON_B}, 0);  // standing for no key, but the pad is in the hands
    EXPECT_EQ(g_inputUsed.last, InputKind::Pad);
    key(0);
    hold({}, 0);
    EXPECT_EQ(g_inputUsed.last, InputKind::Keys);
    hold({}, 9000);  // inside the dead zone
    EXPECT_EQ(g_inputUsed.last, InputKind::Keys);
    hold({}, -20000);
    EXPECT_EQ(g_inputUsed.last, InputKind::Pad);
    key(1);
    hold({}, 0);
    EXPECT_EQ(g_inputUsed.last, InputKind::Pad) << "a key's repeat";
    g_inputUsed = InputUsed{};
}

// Stick right with A held: the penguin runs right and fires one shot, as with the keys.
TEST_F(GamepadSdl, PadMovesThePenguinAndFires) {
    const PlayWindow screen;
    resetWorldToProgramStart();
    player.gameState = Playing;
    player.playerX = 100.0f;
    fireReady = true;

    setSoundMuted(true);  // the audio device is the sound test's, opened once per process
    hold({SDL_CONTROLLER_BUTTON_A}, 32767);
    updatePlayer(20.0f);
    hold({SDL_CONTROLLER_BUTTON_A}, 32767);
    updatePlayer(20.0f);
    setSoundMuted(false);

    EXPECT_EQ(player.playerX, 110.0f);
    EXPECT_EQ(player.playerShots.size(), 1u);
    EXPECT_GT(player.playerTilt, 0.0f);
}

}  // namespace
