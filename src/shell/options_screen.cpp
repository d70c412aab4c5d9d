// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options_screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "input/input_devices.h"
#include "input/input_used.h"
#include "input/key_codes.h"
#include "input/key_map.h"
#include "input/pad_keys.h"
#include "input/pad_map.h"
#include "platform/keys_now.h"
#include "platform/platform_facts.h"
#include "platform/sound_controls.h"
#include "render/options_screen_draw.h"
#include "shell/option_table.h"
#include "shell/display.h"
#include "shell/keys_hint.h"
#include "shell/language.h"
#include "shell/settings.h"

// Runs the options menu from key snapshots: each frame's keys are compared with the previous
// frame's, and a newly pressed key moves the row or changes its value. A change goes through
// change() to the volume, the display or an on/off switch, and each setter both applies the value
// and passes it to settingChanged(). Rows are matched by their key text, so the same code serves
// builds with different tables. Drawing reads the current values back through optionsRowValue()
// and keeps no copy between frames. openOptionsScreen() must come first, because it supplies the
// snapshot that the first comparison needs.
OptionsScreen g_optionsScreen;

namespace {

// A finger on a phone held upright gets the large rows, fewer a page; the keys and the pad
// the screen as it always was.
bool largeRows() { return g_inputUsed.last == InputKind::Touch && g_inputUsed.upright; }

// Where the game does not change its own display, the screen leaves out the rows that would.
const std::vector<const OptionRow*>& rows() {
    static const std::vector<const OptionRow*> shown = [] {
        std::vector<const OptionRow*> all = optionsScreenRows(!PLATFORM_FACTS.displayInGame);
        for (const OptionRow* row : optionsScreenRows(!PLATFORM_FACTS.displayInGame, true)) all.push_back(row);
        return all;
    }();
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
    case ScreenKind::Key: {
        const char* name = value >= 0 && value < 256 ? keyName(static_cast<uint8_t>(value)) : nullptr;
        return name != nullptr ? name : "";
    }
    case ScreenKind::Pad: return padControlsName(static_cast<uint32_t>(value));
    case ScreenKind::Command: return {};
    }
    return {};
}

// A row that waits for a key or a pad's button.
bool isKeyRow(const OptionRow& row) { return row.screen.kind == ScreenKind::Key || row.screen.kind == ScreenKind::Pad; }

struct KeyRowsBefore {
    int values[256];
};

KeyRowsBefore keyRowValues() {
    KeyRowsBefore before = {};
    for (size_t i = 0; i < rows().size() && i < 256; ++i)
        before.values[i] = isKeyRow(*rows()[i]) ? rows()[i]->screen.read() : 0;
    return before;
}

// A key given to one action may have moved another's (a swap, or all put back): every key
// row that changed is kept.
void keepChangedKeys(const KeyRowsBefore& before) {
    for (size_t i = 0; i < rows().size() && i < 256; ++i) {
        const OptionRow& row = *rows()[i];
        if (!isKeyRow(row) || row.settingsKey == nullptr) continue;
        const int value = row.screen.read();
        if (value != before.values[i]) settingChanged(row.settingsKey, keptWord(row.screen, value));
    }
}

// The row waits for a key: those down now count only once released and pressed again.
void waitForKey() {
    g_optionsScreen.waitingForKey = true;
    readPhysicalKeysNow(g_optionsScreen.physicalBefore);
    g_optionsScreen.padBefore = g_padControlsHeld;
}

// Gives the row value, keeping every row the change moved.
void give(const OptionRow& row, int value) {
    const KeyRowsBefore before = keyRowValues();
    row.screen.write(value);
    keepChangedKeys(before);
}

// The first key pressed is the row's; Escape gives none, and a key no action may take (F1,
// or one without a name) is passed over.
void takeKey(const OptionRow& row) {
    OptionsScreen& screen = g_optionsScreen;
    uint8_t now[256];
    readPhysicalKeysNow(now);
    const uint32_t padNow = g_padControlsHeld;
    if (keyDownIn(now, DIK_ESCAPE) && !keyDownIn(screen.physicalBefore, DIK_ESCAPE)) {
        screen.waitingForKey = false;
    } else if (row.screen.kind == ScreenKind::Pad) {
        const uint32_t pressed = padControlPressed(screen.padBefore, padNow);
        if (pressed != 0) {
            give(row, static_cast<int>(pressed));
            screen.waitingForKey = false;  // a change the map refuses leaves the row as it was
        }
    } else {
        for (int code = 1; code < 256 && screen.waitingForKey; ++code) {
            if (!keyDownIn(now, code) || keyDownIn(screen.physicalBefore, code)) continue;
            give(row, code);
            if (row.screen.read() == code) screen.waitingForKey = false;
        }
    }
    std::memcpy(screen.physicalBefore, now, sizeof screen.physicalBefore);
    screen.padBefore = padNow;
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
    case ScreenKind::Key:
    case ScreenKind::Pad:
    case ScreenKind::Command: return value;
    }
    return value;
}

// The settings' page goes round: up from its first row is its last, the keys' pages lying
// below it, where down from the last row of all comes back to the first.
int rowAbove(int row) {
    if (row > 0) return row - 1;
    int last = 0;
    while (last + 1 < rowCount() && optionsPageStart(last + 1) == 0) ++last;
    return last;
}

// In effect at once, and kept in the settings file; a step already at its end is left alone.
void change(const OptionRow& row, int direction, bool round) {
    const OptionOnScreen& screen = row.screen;
    if (screen.kind == ScreenKind::Key || screen.kind == ScreenKind::Pad) {
        if (direction > 0) waitForKey();
        return;
    }
    if (screen.kind == ScreenKind::Command) {
        if (direction > 0) give(row, 0);
        return;
    }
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

// The rows of the page shown, as the screen shows them: the picture draws these and a finger's
// tap is found among these, so the two always agree.
std::vector<OptionsScreenLine> screenLines() {
    std::vector<OptionsScreenLine> lines;
    const int start = optionsPageStart(g_optionsScreen.row);
    for (int row = start; row < rowCount() && optionsPageStart(row) == start; ++row)
        lines.push_back({inLanguage(rows()[static_cast<size_t>(row)]->screen.label, g_languages.around),
                         optionsRowValue(row), row == g_optionsScreen.row});
    return lines;
}

// Escape may still be down as the screen closes: the game waits until it is up, or it would quit.
void closeScreen(const uint8_t keys[256]) {
    g_optionsScreen.open = false;
    g_optionsScreen.escapeHeld = keyDownIn(keys, DIK_ESCAPE);
}

// The first row of the page after the selected row's (direction 1) or before it (-1), going
// round.
int pageTurned(int direction) {
    const int start = optionsPageStart(g_optionsScreen.row);
    if (direction < 0) return optionsPageStart(start > 0 ? start - 1 : rowCount() - 1);
    int next = start;
    while (next < rowCount() && optionsPageStart(next) == start) ++next;
    return next < rowCount() ? next : 0;
}

// A finger on the picture: a row's label selects it; its value, or the < or > beside it,
// also changes it as Enter, Left or Right does; the close box closes the screen as F1 does,
// the boxes beside the title turn the pages.
void tapped(const FrameTap& tap, const uint8_t keys[256]) {
    const std::vector<OptionsScreenLine> lines = screenLines();
    const int count = static_cast<int>(lines.size());
    const OptionsScreenSpot spot = optionsScreenSpotAt(lines.data(), count, tap.x, tap.y, largeRows());
    if (spot.part == OptionsScreenPart::Close) closeScreen(keys);
    if (spot.part == OptionsScreenPart::PageBack) g_optionsScreen.row = pageTurned(-1);
    if (spot.part == OptionsScreenPart::PageOn) g_optionsScreen.row = pageTurned(1);
    if (spot.row < 0 || spot.row >= count) return;
    const int at = optionsPageStart(g_optionsScreen.row) + spot.row;
    if (at >= rowCount()) return;
    g_optionsScreen.row = at;
    const OptionRow& row = *rows()[static_cast<size_t>(at)];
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
    g_optionsScreen.waitingForKey = false;
    std::memcpy(g_optionsScreen.keysBefore, keys, sizeof g_optionsScreen.keysBefore);
    FrameTap before[MAX_FRAME_TAPS];
    takeFrameTaps(before);  // made on the game's picture, not on this one
    stopSound();  // as the pause does
}

bool optionsScreenHolds() { return g_optionsScreen.open || g_optionsScreen.escapeHeld; }

void optionsScreenKeys(const uint8_t given[256]) {
    OptionsScreen& screen = g_optionsScreen;
    // The screen is moved through with the keyboard's own keys, whatever actions the player
    // gave them (arrows given to fire and the like would leave no way to move), and with the
    // pads' keys as the pads' map gives them.
    uint8_t own[256];
    const uint8_t* keys = given;
    if (!isDefaultKeyMap(g_keyMap)) {
        readPhysicalKeysNow(own);
        for (int code = 0; code < 256; ++code) own[code] |= g_padKeysHeld[code];
        keys = own;
    }
    if (!screen.open) {
        screen.escapeHeld = keyDownIn(keys, DIK_ESCAPE);
    } else if (screen.waitingForKey) {
        takeKey(*rows()[static_cast<size_t>(screen.row)]);
        // A finger has no key to give: its tap gives none, as Escape does.
        FrameTap taps[MAX_FRAME_TAPS];
        if (takeFrameTaps(taps) > 0) screen.waitingForKey = false;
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
        for (int up = 0; up < ups; ++up) screen.row = rowAbove(screen.row);
        for (int down = 0; down < downs; ++down) screen.row = (screen.row + 1) % rowCount();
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
    case ScreenKind::Key:
    case ScreenKind::Pad: {
        if (g_optionsScreen.waitingForKey && row == g_optionsScreen.row)
            return shellText(screen.kind == ScreenKind::Key ? ShellText::PressAKey : ShellText::PressAButton);
        if (screen.kind == ScreenKind::Pad) return padControlsShown(static_cast<uint32_t>(value));
        return keptWord(screen, value);
    }
    case ScreenKind::Command: return shellText(ShellText::EnterKey);
    }
    return {};
}

namespace {

// The settings, the keys, the pad's buttons and the row that puts them back: each on pages
// of its own.
int pageGroup(const OptionRow& row) {
    switch (row.screen.kind) {
    case ScreenKind::Key: return 1;
    case ScreenKind::Pad: return 2;
    case ScreenKind::Command: return 3;
    default: return 0;
    }
}

}  // namespace

int optionsPageStart(int row) {
    int start = 0;
    for (int at = 1; at <= row && at < rowCount(); ++at) {
        const int group = pageGroup(*rows()[static_cast<size_t>(at)]);
        if (group != pageGroup(*rows()[static_cast<size_t>(at - 1)])) start = at;
    }
    if (largeRows() && row > start) start += (row - start) / OPTIONS_LARGE_ROWS * OPTIONS_LARGE_ROWS;
    return start;
}

// The page of the selected row: the settings, then the keys.
void drawOptionsScreenIfOpen() {
    if (!g_optionsScreen.open) return;
    const std::vector<OptionsScreenLine> lines = screenLines();
    drawOptionsScreen(lines.data(), static_cast<int>(lines.size()), g_inputUsed.last, largeRows());
}
