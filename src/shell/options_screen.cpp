// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options_screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "input/key_codes.h"
#include "platform/gl_window.h"
#include "platform/keys_now.h"
#include "platform/sound_controls.h"
#include "render/options_screen_draw.h"
#include "shell/option_table.h"
#include "shell/settings.h"
#ifndef __EMSCRIPTEN__
#include "platform/display_controls.h"
#endif

OptionsScreen g_optionsScreen;

namespace {

// The browser's page keeps its own full screen, and the browser always waits for the
// display's refresh: there the screen leaves both out.
#ifdef __EMSCRIPTEN__
constexpr bool IN_BROWSER = true;
#else
constexpr bool IN_BROWSER = false;
#endif

const std::vector<const OptionRow*>& rows() {
    static const std::vector<const OptionRow*> shown = optionsScreenRows(IN_BROWSER);
    return shown;
}

int rowCount() { return static_cast<int>(rows().size()); }

constexpr int VOLUME_STEP = 10;

bool pressed(const uint8_t keys[256], int code) {
    return keyDownIn(keys, code) && !keyDownIn(g_optionsScreen.keysBefore, code);
}

bool is(int row, const char* key) { return std::strcmp(rows()[row]->settingsKey, key) == 0; }

const char* onOff(bool on) { return on ? "on" : "off"; }
const char* siNo(bool on) { return on ? "si" : "no"; }

#ifndef __EMSCRIPTEN__
constexpr DisplayMode DISPLAYS[] = {DisplayMode::Window, DisplayMode::Desktop, DisplayMode::ModeSwitch};

const char* displayKey(DisplayMode mode) {
    switch (mode) {
    case DisplayMode::Window: return "window";
    case DisplayMode::Desktop: return "fullscreen";
    case DisplayMode::ModeSwitch: return "mode-switch";
    }
    return "window";
}

const char* displayLabel(DisplayMode mode) {
    switch (mode) {
    case DisplayMode::Window: return "ventana";
    case DisplayMode::Desktop: return "pantalla completa";
    case DisplayMode::ModeSwitch: return "cambio de modo";
    }
    return "ventana";
}

// Full screen in this run is the kind it started with: scaled, or the display switched.
DisplayMode fullscreenKind() {
    return g_options.display == DisplayMode::ModeSwitch ? DisplayMode::ModeSwitch : DisplayMode::Desktop;
}

DisplayMode displayShown() { return g_window->fullscreen ? fullscreenKind() : DisplayMode::Window; }

bool displayWaits() {
    return g_optionsScreen.displayWaits && g_optionsScreen.displayChangesThen == displayChanges();
}

DisplayMode displayChosen() { return displayWaits() ? g_optionsScreen.displayNext : displayShown(); }

// What the run can show it shows at once, as Alt+Enter would; the rest waits for the next start.
void chooseDisplay(DisplayMode next) {
    const bool now = displaySwitchable() && (next == DisplayMode::Window || next == fullscreenKind());
    if (now && (next != DisplayMode::Window) != g_window->fullscreen) toggleFullscreen();
    g_optionsScreen.displayWaits = next != displayShown();
    g_optionsScreen.displayNext = next;
    g_optionsScreen.displayChangesThen = displayChanges();
    settingChanged("display", displayKey(next));
}

void stepDisplay(int direction) {
    constexpr int count = sizeof DISPLAYS / sizeof DISPLAYS[0];
    int at = 0;
    while (at < count && DISPLAYS[at] != displayChosen()) ++at;
    chooseDisplay(DISPLAYS[((at + direction) % count + count) % count]);
}
#endif

void setVolume(int volume) {
    g_options.volume = volume;
    setSoundVolume(volume);
    settingChanged("volume", std::to_string(volume));
}

// Left and right stop at 0 and 100; Enter goes round. A volume between the steps (given
// as an option) goes to the step beside it.
void stepVolume(int direction, bool round) {
    const int volume = g_options.volume;
    const int stepsBelow = direction > 0 ? volume / VOLUME_STEP : (volume + VOLUME_STEP - 1) / VOLUME_STEP;
    int next = (stepsBelow + direction) * VOLUME_STEP;
    if (next > 100) next = round ? 0 : 100;
    if (next < 0) next = 0;
    if (next != volume) setVolume(next);
}

// The sound's switch, from its row or from M, which mutes at any time.
void flipSound() {
    const bool muted = !soundMuted();
    g_options.mute = muted;
    setSoundMuted(muted);
    settingChanged("mute", onOff(muted));
}

// Left, right and Enter all turn a switch over.
void flip(int row) {
    if (is(row, "mute")) {
        flipSound();
    } else if (is(row, "skip-intro")) {
        g_options.skipIntro = !g_options.skipIntro;
        settingChanged("skip-intro", onOff(g_options.skipIntro));
    } else if (is(row, "pause-on-focus-loss")) {
        g_options.pauseOnFocusLoss = !g_options.pauseOnFocusLoss;
        settingChanged("pause-on-focus-loss", onOff(g_options.pauseOnFocusLoss));
    } else if (is(row, "level-display")) {
        g_options.levelDisplay = !g_options.levelDisplay;
        settingChanged("level-display", onOff(g_options.levelDisplay));
    } else if (is(row, "dim-pause")) {
        g_options.dimPause = !g_options.dimPause;
        settingChanged("dim-pause", onOff(g_options.dimPause));
    } else if (is(row, "vsync")) {
        g_options.vsync = !g_options.vsync;
#ifndef __EMSCRIPTEN__
        setVsync(g_options.vsync);
#endif
        settingChanged("vsync", onOff(g_options.vsync));
    }
}

void change(int row, int direction, bool round) {
    if (is(row, "volume")) {
        stepVolume(direction, round);
#ifndef __EMSCRIPTEN__
    } else if (is(row, "display")) {
        stepDisplay(direction);
#endif
    } else {
        flip(row);
    }
}

}  // namespace

void openOptionsScreen(const uint8_t keys[256]) {
    g_optionsScreen.open = true;
    g_optionsScreen.escapeHeld = false;
    g_optionsScreen.row = 0;
    std::memcpy(g_optionsScreen.keysBefore, keys, sizeof g_optionsScreen.keysBefore);
    stopSound();  // as the pause does
}

bool optionsScreenHolds() { return g_optionsScreen.open || g_optionsScreen.escapeHeld; }

void optionsScreenKeys(const uint8_t keys[256]) {
    OptionsScreen& screen = g_optionsScreen;
    if (!screen.open) {
        screen.escapeHeld = keyDownIn(keys, DIK_ESCAPE);
    } else if (pressed(keys, DIK_F1) || pressed(keys, DIK_ESCAPE)) {
        screen.open = false;
        screen.escapeHeld = keyDownIn(keys, DIK_ESCAPE);
    } else {
        // Alt+Enter is the display's toggle, not a change here.
        const bool alt = keyDownIn(keys, DIK_LMENU) || keyDownIn(keys, DIK_RMENU);
        // A row for each press: two that came together (a platform that counts them) move two.
        uint8_t presses[256];
        readKeyPresses(presses);
        const int ups = std::max(pressed(keys, DIK_UP) ? 1 : 0, static_cast<int>(presses[DIK_UP]));
        const int downs = std::max(pressed(keys, DIK_DOWN) ? 1 : 0, static_cast<int>(presses[DIK_DOWN]));
        screen.row = ((screen.row - ups + downs) % rowCount() + rowCount()) % rowCount();
        if (pressed(keys, DIK_LEFT)) change(screen.row, -1, false);
        if (pressed(keys, DIK_RIGHT)) change(screen.row, 1, false);
        if (pressed(keys, DIK_SPACE) || (!alt && (pressed(keys, DIK_RETURN) || pressed(keys, DIK_NUMPADENTER))))
            change(screen.row, 1, true);
        if (pressed(keys, DIK_M)) flipSound();
    }
    std::memcpy(screen.keysBefore, keys, sizeof screen.keysBefore);
}

bool optionsScreenKeysUp() {
    for (uint8_t key : g_optionsScreen.keysBefore)
        if (key & 0x80) return false;
    return true;
}

std::string optionsRowValue(int row) {
    if (row < 0 || row >= rowCount()) return {};
    if (is(row, "volume")) return std::to_string(g_options.volume);
    if (is(row, "mute")) return siNo(!soundMuted());
    if (is(row, "skip-intro")) return siNo(g_options.skipIntro);
    if (is(row, "pause-on-focus-loss")) return siNo(g_options.pauseOnFocusLoss);
    if (is(row, "level-display")) return siNo(g_options.levelDisplay);
    if (is(row, "dim-pause")) return siNo(g_options.dimPause);
    if (is(row, "vsync")) return siNo(g_options.vsync);
#ifndef __EMSCRIPTEN__
    if (is(row, "display")) {
        std::string value = displayLabel(displayChosen());
        if (displayWaits()) value += " (al reiniciar)";
        return value;
    }
#endif
    return {};
}

void drawOptionsScreenIfOpen() {
    if (!g_optionsScreen.open) return;
    std::vector<OptionsScreenLine> lines;
    for (int row = 0; row < rowCount(); ++row)
        lines.push_back({rows()[row]->screen.label, optionsRowValue(row), row == g_optionsScreen.row});
    drawOptionsScreen(lines.data(), rowCount());
}
