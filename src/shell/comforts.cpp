// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/comforts.h"

#include "input/input_devices.h"
#include "input/key_map.h"
#include "input/pad_map.h"
#include "platform/gl_window.h"
#include "platform/clock.h"
#include "platform/keys_now.h"
#include "platform/window_state.h"
#include "platform/sound_controls.h"
#include "render/frame.h"
#include "render/intro_clock.h"
#include "render/options_screen_draw.h"
#include "shell/display.h"
#include "shell/keepsakes.h"
#include "shell/keys_hint.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/options_screen.h"
#include "shell/settings.h"

ComfortsState g_comforts;

namespace {

// The next update measures its time step from now, not from when the game stopped.
void resumeNow() {
    g_comforts.resumed = true;
    g_comforts.resumeTime = timerTime();
}

void setPaused(bool paused) {
    if (paused == g_comforts.paused) return;
    g_comforts.paused = paused;
    if (paused) {
        stopSound();
    } else {
        resumeNow();
    }
}

// Held across the options screen, P, M and F1 count only when pressed again.
void latchComfortKeys(const uint8_t keys[256]) {
    g_comforts.pauseKeyWasDown = keyDownIn(keys, DIK_P) || keyDownIn(keys, DIK_PAUSE);
    g_comforts.muteKeyWasDown = keyDownIn(keys, DIK_M);
    g_comforts.optionsKeyWasDown = keyDownIn(keys, DIK_F1);
}

// A key counts when it goes down, so holding it toggles once.
void readMuteKey(const uint8_t keys[256]) {
    const bool muteKey = keyDownIn(keys, DIK_M);
    if (muteKey && !g_comforts.muteKeyWasDown) {
        setSoundMuted(!soundMuted());
        muteChanged(soundMuted());  // kept for the next run
    }
    g_comforts.muteKeyWasDown = muteKey;
}

void readComfortKeys(const uint8_t keys[256]) {
    const bool pauseKey = keyDownIn(keys, DIK_P) || keyDownIn(keys, DIK_PAUSE);
    if (pauseKey && !g_comforts.pauseKeyWasDown) setPaused(!g_comforts.paused);
    g_comforts.pauseKeyWasDown = pauseKey;
    readMuteKey(keys);
    screenshotKey(keys);
    displayKeys(keys);

    const bool optionsKey = keyDownIn(keys, DIK_F1);
    if (optionsKey && !g_comforts.optionsKeyWasDown) openOptionsScreen(keys);
    g_comforts.optionsKeyWasDown = optionsKey;
}

}  // namespace

void applyStartOptions() {
    if (g_options.skipIntro) {
        // However long start-up took, the first frame is the intro's first "READY" frame;
        // the gate moves with it, so the game still starts after "GO".
        setIntroAt(SKIP_TO_READY_MS);
    }
    setSoundVolume(g_options.volume);
    setSoundMuted(g_options.mute);
    g_keyMap = g_options.keyMap;
    g_padMap = g_options.padMap;
}

void pauseGame() { setPaused(true); }

void comfortKeysAfterPoll() { readComfortKeys(g_input.keyState); }

void comfortKeysDuringIntro() {
    uint8_t keys[256];
    readKeysNow(keys);
    readMuteKey(keys);
    screenshotKey(keys);
    displayKeys(keys);
}

bool pauseHoldsGame() {
    const bool focused = windowHasFocus();
    if (g_options.pauseOnFocusLoss && g_comforts.hadFocus && !focused) setPaused(true);
    g_comforts.hadFocus = focused;
    if (!g_comforts.paused && !optionsScreenHolds()) return false;

    uint8_t keys[256];
    readKeysNow(keys);
    if (optionsScreenHolds()) {
        optionsScreenKeys(keys);
        screenshotKey(keys);
        displayKeys(keys);
        latchComfortKeys(keys);
        if (optionsScreenHolds() || g_comforts.paused) return true;
        resumeNow();  // the game goes on in this very frame, as after a pause
        return false;
    }
    readComfortKeys(keys);
    if (optionsScreenHolds()) return true;
    // Escape still quits: the update that would see it does not run while paused.
    if (keyDownIn(keys, DIK_ESCAPE)) {
        g_window->kill();
        return true;
    }
    return g_comforts.paused;
}

uint32_t restingWaitMs() {
    if (optionsScreenHolds()) return optionsScreenKeysUp() ? PAUSED_WAIT_MS : 0;
    if (g_comforts.paused) return PAUSED_WAIT_MS;
    if (windowMinimised()) return MINIMISED_WAIT_MS;
    return 0;
}

void takeResumeTime(uint32_t& lastUpdateTime) {
    if (!g_comforts.resumed) return;
    g_comforts.resumed = false;
    lastUpdateTime = g_comforts.resumeTime;
}

void drawPauseText() {
    if (g_comforts.paused && !g_optionsScreen.open) drawPausedText(g_options.dimPause);
}

void drawSoundOffMarkEarlyInPlay() {
    if (!introOverOnScreen()) return;
    g_comforts.soundOff.look(tickCount(), SOUND_OFF_MARK_MS, g_comforts.paused || optionsScreenHolds());
    if (soundMuted() && g_comforts.soundOff.due(SOUND_OFF_MARK_MS)) drawSoundOffMark();
}

void drawComforts() {
    drawPauseText();
    drawSoundOffMarkEarlyInPlay();
    drawKeysHintEarlyInPlay();
    drawOptionsScreenIfOpen();
}
