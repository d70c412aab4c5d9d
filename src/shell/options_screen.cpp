// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options_screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "input/input_used.h"
#include "input/key_codes.h"
#include "platform/keys_now.h"
#include "platform/platform_facts.h"
#include "platform/sound_controls.h"
#include "render/options_screen_draw.h"
#include "shell/option_table.h"
#include "shell/display.h"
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
// between the steps (given as an option) goes to the step beside it; a choice goes round,
// past the words not offered here.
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
        int next = value;
        for (int tried = 0; tried < count; ++tried) {
            next = ((next + direction) % count + count) % count;
            if (screen.offered == nullptr || screen.offered(next)) return next;
        }
        return value;
    }
    }
    return value;
}

// In effect at once, and kept in the settings file; a step already at its end is left alone.
void change(const OptionRow& row, int direction, bool round) {
    const OptionOnScreen& screen = row.screen;
    const int value = screen.read();
    const int next = nextValue(screen, value, direction, round);
    if (next == value) return;  // a step at its end, a choice with nothing else offered
    screen.write(next);
    if (row.settingsKey != nullptr) settingChanged(row.settingsKey, keptWord(screen, next));
}

// What a row is asked: Left's, Right's or Enter's, whether by a key, a pad or a finger.
enum class Ask { Less, More, Enter };

void ask(const OptionRow& row, Ask what) {
    switch (what) {
    case Ask::Less: change(row, -1, false); break;
    case Ask::More: change(row, 1, false); break;
    case Ask::Enter: change(row, 1, true); break;
    }
}

// M mutes on any row, as it does in play: the sound's own row changed.
void flipSound() {
    static const OptionRow* const sound = findOption("mute");
    change(*sound, 1, false);
}

// The rows as the screen shows them.
std::vector<OptionsScreenLine> screenLines() {
    std::vector<OptionsScreenLine> lines;
    for (int row = 0; row < rowCount(); ++row)
        lines.push_back({inLanguage(rows()[static_cast<size_t>(row)]->screen.label, g_languages.around),
                         optionsRowValue(row), row == g_optionsScreen.row});
    return lines;
}

// Escape may still be down as the screen closes: the game waits until it is up, or it would quit.
void closeScreen(const uint8_t keys[256]) {
    g_optionsScreen.open = false;
    g_optionsScreen.escapeHeld = keyDownIn(keys, DIK_ESCAPE);
}

// A finger on the picture: a row's label selects it; its value, or the < or > beside it,
// also changes it as Enter, Left or Right does; the close box closes the screen as F1 does.
void tapped(const FrameTap& tap, const uint8_t keys[256]) {
    const std::vector<OptionsScreenLine> lines = screenLines();
    const OptionsScreenSpot spot = optionsScreenSpotAt(lines.data(), rowCount(), tap.x, tap.y);
    if (spot.part == OptionsScreenPart::Close) closeScreen(keys);
    if (spot.row < 0 || spot.row >= rowCount()) return;
    g_optionsScreen.row = spot.row;
    const OptionRow& row = *rows()[static_cast<size_t>(spot.row)];
    if (spot.part == OptionsScreenPart::Less) ask(row, Ask::Less);
    if (spot.part == OptionsScreenPart::Value) ask(row, Ask::Enter);
    if (spot.part == OptionsScreenPart::More) ask(row, Ask::More);
}

// The taps after one that closed the screen were on a picture no longer there.
void readTaps(const uint8_t keys[256]) {
    FrameTap taps[MAX_FRAME_TAPS];
    const int count = takeFrameTaps(taps);
    for (int i = 0; i < count && g_optionsScreen.open; ++i) tapped(taps[i], keys);
}

}  // namespace

void openOptionsScreen(const uint8_t keys[256]) {
    g_optionsScreen.open = true;
    optionsScreenSeen();
    g_optionsScreen.escapeHeld = false;
    g_optionsScreen.row = 0;
    std::memcpy(g_optionsScreen.keysBefore, keys, sizeof g_optionsScreen.keysBefore);
    FrameTap before[MAX_FRAME_TAPS];
    takeFrameTaps(before);  // made on the game's picture, not on this one
    stopSound();  // as the pause does
}

bool optionsScreenHolds() { return g_optionsScreen.open || g_optionsScreen.escapeHeld; }

void optionsScreenKeys(const uint8_t keys[256]) {
    OptionsScreen& screen = g_optionsScreen;
    if (!screen.open) {
        screen.escapeHeld = keyDownIn(keys, DIK_ESCAPE);
    } else if (pressed(keys, DIK_F1) || pressed(keys, DIK_ESCAPE)) {
        closeScreen(keys);
    } else {
        // Alt+Enter is the display's toggle, not a change here.
        const bool alt = altGoesWithEnter(keys);
        // A row for each press: two that came together (a platform that counts them) move two.
        uint8_t presses[256];
        readKeyPresses(presses);
        const int ups = std::max(pressed(keys, DIK_UP) ? 1 : 0, static_cast<int>(presses[DIK_UP]));
        const int downs = std::max(pressed(keys, DIK_DOWN) ? 1 : 0, static_cast<int>(presses[DIK_DOWN]));
        screen.row = ((screen.row - ups + downs) % rowCount() + rowCount()) % rowCount();
        const OptionRow& row = *rows()[static_cast<size_t>(screen.row)];
        if (pressed(keys, DIK_LEFT)) ask(row, Ask::Less);
        if (pressed(keys, DIK_RIGHT)) ask(row, Ask::More);
        if (pressed(keys, DIK_SPACE) || (!alt && (pressed(keys, DIK_RETURN) || pressed(keys, DIK_NUMPADENTER))))
            ask(row, Ask::Enter);
        if (pressed(keys, DIK_M)) flipSound();
        readTaps(keys);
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
    const std::vector<OptionsScreenLine> lines = screenLines();
    drawOptionsScreen(lines.data(), rowCount(), g_inputUsed.last);
}
