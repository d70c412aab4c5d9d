// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options_screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "input/key_codes.h"
#include "platform/keys_now.h"
#include "platform/platform_facts.h"
#include "platform/sound_controls.h"
#include "render/options_screen_draw.h"
#include "shell/option_table.h"
#include "shell/keys_hint.h"
#include "shell/language.h"
#include "shell/settings.h"

OptionsScreen g_optionsScreen;

namespace {

// Where the game does not change its own display, the screen leaves out the rows that would.
const std::vector<const OptionRow*>& rows() {
    static const std::vector<const OptionRow*> shown = optionsScreenRows(!PLATFORM_FACTS.displayInGame);
    return shown;
}

int rowCount() { return static_cast<int>(rows().size()); }

bool pressed(const uint8_t keys[256], int code) {
    return keyDownIn(keys, code) && !keyDownIn(g_optionsScreen.keysBefore, code);
}

// The word the settings file keeps for a row's value.
std::string keptWord(const OptionOnScreen& screen, int value) {
    switch (screen.kind) {
    case ScreenKind::Switch: return value != 0 ? "on" : "off";
    case ScreenKind::Step: return std::to_string(value);
    case ScreenKind::Choice: return value >= 0 && value < screen.wordCount ? screen.words[value].kept : "";
    }
    return {};
}

// The value a key gives a row: a switch turns over whatever the key; a step goes a step, its
// ends holding (with round, Enter, going past the top starts again at the bottom), and a value
// between the steps (given as an option) goes to the step beside it; a choice goes round.
int nextValue(const OptionOnScreen& screen, int value, int direction, bool round) {
    switch (screen.kind) {
    case ScreenKind::Switch: return value != 0 ? 0 : 1;
    case ScreenKind::Step: {
        const int above = value - screen.lowest;
        const int stepsBelow = direction > 0 ? above / screen.step : (above + screen.step - 1) / screen.step;
        const int next = screen.lowest + (stepsBelow + direction) * screen.step;
        if (next > screen.highest) return round ? screen.lowest : screen.highest;
        return next < screen.lowest ? screen.lowest : next;
    }
    case ScreenKind::Choice: {
        const int count = screen.wordCount;
        return ((value + direction) % count + count) % count;
    }
    }
    return value;
}

// In effect at once, and kept in the settings file; a step already at its end is left alone.
void change(const OptionRow& row, int direction, bool round) {
    const OptionOnScreen& screen = row.screen;
    const int value = screen.read();
    const int next = nextValue(screen, value, direction, round);
    if (screen.kind == ScreenKind::Step && next == value) return;
    screen.write(next);
    if (row.settingsKey != nullptr) settingChanged(row.settingsKey, keptWord(screen, next));
}

// M mutes on any row, as it does in play: the sound's own row changed.
void flipSound() {
    static const OptionRow* const sound = findOption("mute");
    change(*sound, 1, false);
}

}  // namespace

void openOptionsScreen(const uint8_t keys[256]) {
    g_optionsScreen.open = true;
    optionsScreenSeen();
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
        const OptionRow& row = *rows()[static_cast<size_t>(screen.row)];
        if (pressed(keys, DIK_LEFT)) change(row, -1, false);
        if (pressed(keys, DIK_RIGHT)) change(row, 1, false);
        if (pressed(keys, DIK_SPACE) || (!alt && (pressed(keys, DIK_RETURN) || pressed(keys, DIK_NUMPADENTER))))
            change(row, 1, true);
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
    const OptionOnScreen& screen = rows()[static_cast<size_t>(row)]->screen;
    const int value = screen.read();
    switch (screen.kind) {
    case ScreenKind::Switch:
        return shellText((value != 0) != screen.shownOpposite ? ShellText::SwitchOn : ShellText::SwitchOff);
    case ScreenKind::Step: return std::to_string(value);
    case ScreenKind::Choice: {
        if (value < 0 || value >= screen.wordCount) return {};
        std::string shown = inLanguage(screen.words[value].shown, g_languages.around);
        if (screen.waits != nullptr && screen.waits()) shown += shellText(ShellText::AtRestart);
        return shown;
    }
    }
    return {};
}

void drawOptionsScreenIfOpen() {
    if (!g_optionsScreen.open) return;
    std::vector<OptionsScreenLine> lines;
    for (int row = 0; row < rowCount(); ++row)
        lines.push_back({inLanguage(rows()[static_cast<size_t>(row)]->screen.label, g_languages.around), optionsRowValue(row), row == g_optionsScreen.row});
    drawOptionsScreen(lines.data(), rowCount());
}
