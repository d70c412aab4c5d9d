// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL message queue without a screen (SDL's dummy video): events come before the quit
// request, focus events reach the input devices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "input/input_devices.h"
#include "platform/platform.h"
#include "ports/sdl/sdl_backend.h"

namespace {

class EventsSdl : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        drain();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void drain() {
        int exitCode = 0;
        while (pumpMessage(exitCode) == PumpResult::Dispatched) {
        }
    }
    static void push(Uint8 windowEvent) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_WINDOWEVENT;
        event.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

TEST_F(EventsSdl, QuitRequestWaitsForTheEventsAhead) {
    push(SDL_WINDOWEVENT_MOVED);
    push(SDL_WINDOWEVENT_EXPOSED);
    postQuit(1);
    int exitCode = -1;
    EXPECT_EQ(pumpMessage(exitCode), PumpResult::Dispatched);
    EXPECT_EQ(pumpMessage(exitCode), PumpResult::Dispatched);
    EXPECT_EQ(pumpMessage(exitCode), PumpResult::Quit);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(pumpMessage(exitCode), PumpResult::Empty);
}

// While the window lacks the focus every read fails and no key is down, though the keyboard
// holds one: the key is read while the focus is there, and not once it has gone.
TEST_F(EventsSdl, KeysReadEmptyWithoutFocus) {
    int window = 0;
    InputDevices devices;
    ASSERT_EQ(devices.init(&window), INPUT_OK);
    Uint8* sdlKeys = static_cast<Uint8*>(devices.keyboard);
    sdlKeys[SDL_SCANCODE_RIGHT] = 1;

    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    drain();
    EXPECT_TRUE(windowHasFocus());
    devices.poll();
    EXPECT_TRUE(devices.keyDown(DIK_RIGHT));

    push(SDL_WINDOWEVENT_FOCUS_LOST);
    drain();
    EXPECT_FALSE(windowHasFocus());
    devices.poll();
    EXPECT_FALSE(devices.keyDown(DIK_RIGHT));
    devices.poll();
    EXPECT_FALSE(devices.keyDown(DIK_RIGHT));
    sdlKeys[SDL_SCANCODE_RIGHT] = 0;
}

// The window gets the focus in create, though its event comes in only after init: the first
// poll already reads the keys. Losing the focus takes the devices away, even when it is back
// before the next poll: that poll fails and acquires them again, the one after reads.
TEST_F(EventsSdl, DevicesFollowTheFocusFromTheFirstPoll) {
    int window = 0;
    InputDevices devices;
    ASSERT_EQ(devices.init(&window), INPUT_OK);
    Uint8* sdlKeys = static_cast<Uint8*>(devices.keyboard);
    sdlKeys[SDL_SCANCODE_ESCAPE] = 1;
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    drain();

    devices.poll();
    EXPECT_TRUE(devices.keyDown(DIK_ESCAPE));

    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    drain();
    devices.poll();
    EXPECT_FALSE(devices.keyDown(DIK_ESCAPE));
    devices.poll();
    EXPECT_TRUE(devices.keyDown(DIK_ESCAPE));
    sdlKeys[SDL_SCANCODE_ESCAPE] = 0;
}

void pushKey(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void pushPadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A key that went down and up again before the frame (SDL's key state already says up, as
// pushed events leave it) reads as down in that frame's reads, and only there: not in the
// next frame, not after a frame that did not read (the intro's), not after the focus left.
TEST_F(EventsSdl, ATapBetweenTwoFramesCountsForTheNextFrame) {
    int window = 0;
    InputDevices devices;
    ASSERT_EQ(devices.init(&window), INPUT_OK);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    drain();

    enum Between { NOTHING, FRAME_WITHOUT_READ, FOCUS_LOST_AND_BACK };
    const struct {
        Between between;
        bool downInTheFrame;
    } cases[] = {{NOTHING, true}, {FRAME_WITHOUT_READ, false}, {FOCUS_LOST_AND_BACK, false}};
    for (const auto& c : cases) {
        pushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
        pushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
        pushPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);  // a pad's tap likewise
        pushPadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START);
        drain();  // ends on the empty queue: the frame comes next
        if (c.between == FRAME_WITHOUT_READ) drain();
        if (c.between == FOCUS_LOST_AND_BACK) {
            push(SDL_WINDOWEVENT_FOCUS_LOST);
            push(SDL_WINDOWEVENT_FOCUS_GAINED);
            drain();
            devices.poll();  // the read that acquires the keyboard again
        }
        devices.poll();
        EXPECT_EQ(devices.keyDown(DIK_SPACE), c.downInTheFrame) << c.between;
        EXPECT_EQ(devices.keyDown(DIK_PAUSE), c.downInTheFrame) << c.between;
        devices.poll();  // a second read in the same frame sees the same
        EXPECT_EQ(devices.keyDown(DIK_SPACE), c.downInTheFrame) << c.between;
        EXPECT_FALSE(devices.keyDown(DIK_A));

        drain();  // the next frame
        devices.poll();
        EXPECT_FALSE(devices.keyDown(DIK_SPACE)) << c.between;
        EXPECT_FALSE(devices.keyDown(DIK_PAUSE)) << c.between;
    }
}

// Each of a pad's buttons tapped between two frames is the tap of the key it stands for, and
// of that key alone; a button that stands for nothing taps none.
TEST_F(EventsSdl, EachPadButtonTapIsItsKeysTap) {
    int window = 0;
    InputDevices devices;
    ASSERT_EQ(devices.init(&window), INPUT_OK);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    drain();

    const struct {
        SDL_GameControllerButton button;
        int key;  // 0: none
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, DIK_SPACE},          {SDL_CONTROLLER_BUTTON_X, DIK_A},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, DIK_A},   {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, DIK_A},
        {SDL_CONTROLLER_BUTTON_Y, DIK_F1},             {SDL_CONTROLLER_BUTTON_START, DIK_PAUSE},
        {SDL_CONTROLLER_BUTTON_BACK, DIK_V},           {SDL_CONTROLLER_BUTTON_DPAD_UP, DIK_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, DIK_DOWN},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, DIK_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, DIK_RIGHT}, {SDL_CONTROLLER_BUTTON_B, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
    };
    for (const auto& c : cases) {
        pushPadButton(SDL_CONTROLLERBUTTONDOWN, c.button);
        pushPadButton(SDL_CONTROLLERBUTTONUP, c.button);
        drain();
        devices.poll();
        std::vector<int> down;
        for (int code = 0; code < 256; ++code)
            if (devices.keyDown(code)) down.push_back(code);
        EXPECT_EQ(down, c.key == 0 ? std::vector<int>{} : std::vector<int>{c.key}) << "button " << c.button;
        drain();  // the next frame forgets the tap
    }
}

// A display toggle coalesces the presses of Alt+Enter and F11 that came while it ran: they
// count as none, and every other event stays in its place.
TEST_F(EventsSdl, TogglePressesDuringAToggleCountAsNone) {
    const auto key = [](Uint32 type, SDL_Keycode sym, Uint16 mod) {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE);  // the toggle (no window here: it changes nothing)
    key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    key(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE);
    key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE);
    key(SDL_KEYUP, SDLK_F11, KMOD_NONE);
    key(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE);  // Enter without Alt is no toggle
    push(SDL_WINDOWEVENT_EXPOSED);

    int exitCode = 0;
    EXPECT_EQ(pumpMessage(exitCode), PumpResult::Dispatched);
    SDL_Event left[16];
    const int count = SDL_PeepEvents(left, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<std::pair<Uint32, SDL_Keycode>> kept;
    for (int i = 0; i < count; ++i) {
        kept.emplace_back(left[i].type, left[i].type == SDL_WINDOWEVENT ? 0 : left[i].key.keysym.sym);
    }
    const std::vector<std::pair<Uint32, SDL_Keycode>> expected = {
        {SDL_KEYDOWN, SDLK_SPACE}, {SDL_KEYUP, SDLK_F11}, {SDL_KEYDOWN, SDLK_RETURN}, {SDL_WINDOWEVENT, 0}};
    EXPECT_EQ(kept, expected);
    drain();
}

}  // namespace
