// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/main_loop.h"

#include <cstdio>

#include "game/world.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/window_state.h"
#include "render/frame.h"
#include "render/scene.h"
#include "shell/comforts.h"
#include "shell/keepsakes.h"
#include "shell/level_display.h"
#include "shell/record_writers.h"
#include "shell/replay_reader.h"
#include "shell/settings.h"

float fpsFrameCount = 0.0f;
float fpsLastSeconds = 0.0f;
static char fpsTitleText[256];

static void drawFrame() {
    // The intro runs for its first 22 seconds without the game: no update, and of the keys
    // only M is read.
    const uint32_t now = tickCount();
    if (introOver(now)) {
        keepIntroClockNear(now);
        if (!pauseHoldsGame()) updateGame();
        // Escape has just released the window and its context: nothing left to draw on.
        if (g_window->renderContext == nullptr) return;
    } else {
        comfortKeysDuringIntro();
    }

    clearFrame();
    drawScene();
    drawLevelDisplayIfOn();
    drawComforts();
    g_window->swapBuffers();
    updateFpsTitle();
    keepScreenshotTaken();
}

// A message has been handled since the last frame: the next frame is drawn at once.
static bool messageSinceFrame = true;

// One waiting message or one frame per pass: while messages keep coming, frames wait. While
// the game rests (paused, minimised) a frame waits for a message, or for the rest's timeout.
LoopPass runLoopPass(int& exitCode) {
    switch (pumpMessage(exitCode)) {
    case PumpResult::Quit:
        return LoopPass::Quit;
    case PumpResult::Dispatched:
        messageSinceFrame = true;
        return LoopPass::Message;
    case PumpResult::Empty:
        break;
    }
    const uint32_t rest = restingWaitMs();
    if (rest > 0 && !messageSinceFrame && waitForMessage(rest)) return LoopPass::Message;
    messageSinceFrame = false;
    drawFrame();
    saveSettledSettings();
    return LoopPass::Frame;
}

int mainLoop() {
    for (;;) {
        int exitCode = 0;
        if (runLoopPass(exitCode) == LoopPass::Quit) return exitCode;
    }
}

static bool firstUpdate = true;
static uint32_t lastUpdateTime = 0;

void resetMainLoop() {
    fpsFrameCount = 0.0f;
    fpsLastSeconds = 0.0f;
    fpsTitleText[0] = '\0';
    messageSinceFrame = true;
    firstUpdate = true;
    lastUpdateTime = 0;
}

// The game's own time step: the timer's time since the last update.
static float timerStep() {
    // The first update measures from itself, not from the start of the intro.
    if (firstUpdate) {
        lastUpdateTime = timerTime();
        firstUpdate = false;
    }
    takeResumeTime(lastUpdateTime);
    const uint32_t now = timerTime();
    const float dt = static_cast<float>(now - lastUpdateTime);  // modulo 2^32: a timer wrap is harmless
    lastUpdateTime = now;
    return dt;
}

// The updates of one frame come from one of two sources: the timer and the keyboard, one
// update a frame; or, with --play, the recording, every update whose moment has come.
static bool nextUpdate(bool frameStart, bool escapeHeld, float& dt) {
    if (replaying()) return nextReplayStep(frameStart, escapeHeld, dt);
    if (!frameStart) return false;
    dt = timerStep();
    return true;
}

void updateGame() {
    g_input.poll();
    comfortKeysAfterPoll();
    const bool escapeHeld = g_input.keyDown(DIK_ESCAPE);  // on the real keyboard
    float dt = 0.0f;
    for (bool frameStart = true; nextUpdate(frameStart, escapeHeld, dt); frameStart = false) {
        dt = clampedTimeStep(dt);
        noteUpdate(dt);  // --record, --dump-world
        stepWorld(dt);
        if (g_input.keyDown(DIK_ESCAPE)) break;
    }
    // Escape, or the end of the recording being played, ends the run.
    if (g_input.keyDown(DIK_ESCAPE) || replayOver()) g_window->kill();
}

void updateFpsTitle() {
    // The whole tick count times the single-precision 0.001, rounded once to float: a tick
    // count past 2^24 would lose its last digits if it were made a float first.
    const float seconds = static_cast<float>(static_cast<double>(tickCount()) * static_cast<double>(0.001f));
    fpsFrameCount = fpsFrameCount + 1.0f;
    // Seconds below the last write's: the tick count has wrapped, and the title is written
    // as at the first frame rather than never again.
    if (seconds - fpsLastSeconds > 1.0f || seconds < fpsLastSeconds) {
        fpsLastSeconds = seconds;
        std::snprintf(fpsTitleText, sizeof fpsTitleText, "FPS: %.0f", static_cast<double>(fpsFrameCount));
        setWindowTitle(g_window->window, fpsTitleText);
        fpsFrameCount = 0.0f;
    }
}
