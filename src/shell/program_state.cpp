// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program_state.h"

#include <cstdint>

#include "game/level.h"
#include "game/sound.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "input/key_map.h"
#include "input/pad_map.h"
#include "input/input_used.h"
#include "platform/gl_window.h"
#include "render/intro_clock.h"
#include "shell/comforts.h"
#include "shell/display.h"
#include "shell/display_choice.h"
#include "shell/keepsakes.h"
#include "shell/keys_hint.h"
#include "shell/level_display.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/options_screen.h"
#include "shell/record_writers.h"
#include "shell/replay_reader.h"
#include "shell/settings.h"

// Puts the program's globals back to their starting values one after another, so that a second run
// in the same process meets nothing of the first. State reachable by name is overwritten with a
// fresh value; the rest goes through the reset call of its owner.
void resetProgramState() {
    // The recordings first: what a run left open is closed without replacing anything.
    closeReplay();
    // Also turns off keeping in memory: a later run that wants it must call keepRecordingsInMemory
    // again.
    abandonRecordings();
    forgetSettings();

    resetWorldToProgramStart();
    forgetReportedLevels();
    g_soundLogOn = false;
    soundLog().clear();

    // A zero byte is a key that is up; a held one carries 0x80.
    const uint8_t noKeys[256] = {};
    g_input.setKeyState(noKeys);
    g_input.mouseState = MouseState{};
    g_keyMap = defaultKeyMap();
    g_padMap = defaultPadMap();
    g_padControlsHeld = 0;
    g_inputUsed = InputUsed{};

    resetIntroClock();

    g_window = nullptr;
    g_options = Options{};
    chooseLanguages(LanguageAsked::None, LanguageAsked::None);
    g_comforts = ComfortsState{};
    // Clears open and escapeHeld together, since either one makes the game stand still.
    g_optionsScreen = OptionsScreen{};
    g_displayChoice = DisplayChoice{};
    resetMainLoop();
    resetLevelDisplay();
    resetKeysHint();
    resetKeepsakes();
    resetDisplayState();
}
