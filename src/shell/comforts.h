// SPDX-License-Identifier: GPL-3.0-or-later
// What a player may ask of the game besides its rules: to skip the intro, to pause, to mute.
// With no option given and none of these keys pressed the game runs exactly as it would
// without them.
#pragma once

#include <cstdint>

#include "render/intro_times.h"  // SKIP_TO_READY_MS, where --skip-intro starts the intro
#include "shell/shown_in_play.h"

// What the comforts keep between frames: the pause and its resume, the last frame's P, M and F1
// (a press counts once), the window's focus, and how long the sound-off mark has been shown.
struct ComfortsState {
    bool paused = false;
    bool resumed = false;          // the next update measures its time step from resumeTime
    uint32_t resumeTime = 0;       // multimedia timer at the resume
    bool pauseKeyWasDown = false;  // P or Pause at the last reading: a press counts once
    bool muteKeyWasDown = false;   // M likewise
    bool optionsKeyWasDown = false;  // F1 likewise
    bool hadFocus = true;          // the window's focus at the last frame past the intro
    ShownInPlay soundOff;  // the sound-off mark's play shown over
};
extern ComfortsState g_comforts;

// Once start-up is done: the options that act once (the intro's clocks, the sound's level).
void applyStartOptions();

// Looks at P, Pause, M and F1 in the snapshot a game update has just polled.
void comfortKeysAfterPoll();

// Every frame of the intro, where no update polls: M alone, read as the pause reads the keys
// (the intro has nothing to pause; the sound it mutes is the game's, which follows).
void comfortKeysDuringIntro();

// Every frame once the intro is over, before the game update: true while the game is paused
// or the options screen is open, and the update is then skipped. As no update polls
// meanwhile, the keys are read here.
bool pauseHoldsGame();

// How long the loop may wait for a message before it draws the next frame: 0 in play and in
// the intro; while paused, a second (a key, the gamepad, the focus or an exposed window is a
// message and draws at once; the picture stands still meanwhile); while minimised and not
// paused, below the time step's clamp, so that the game's time runs on as it would. The
// options screen rests as the pause does once no key is down.
constexpr uint32_t PAUSED_WAIT_MS = 1000;
constexpr uint32_t MINIMISED_WAIT_MS = 50;
uint32_t restingWaitMs();

// Pauses as P does, for a platform that pauses on its own (the browser, when its page is
// hidden); the caller makes sure the intro is over.
void pauseGame();

// The first update after a resume measures its time step from the resume, not the pause.
void takeResumeTime(uint32_t& lastUpdateTime);

// While paused: the picture dimmed and "PAUSA" in white below its middle.
void drawPauseText();

// A game that is muted says so once play begins: the sound-off mark, over the first
// SOUND_OFF_MARK_MS of play (the time held still by the pause or the options screen does
// not count), drawn only while the sound is off.
constexpr uint32_t SOUND_OFF_MARK_MS = 5000;
void drawSoundOffMarkEarlyInPlay();

// What the comforts draw over each frame: PAUSA, the sound-off mark, the keys hint, the
// options screen.
void drawComforts();
