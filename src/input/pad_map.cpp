// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/pad_map.h"

namespace {

// Turns the controls a pad holds into keys through a map of control bits per action, and converts
// sets of controls to and from text. One table of names serves the settings text, the detection of
// a new press and the check of what may be assigned, so a control without a row there can be
// neither named nor given to an action. Held keys go both to the caller's snapshot and to the
// shared g_padKeysHeld, which tells them from the keyboard's.
struct PadControlName {
    uint32_t controls;
    const char* name;
};

constexpr PadControlName PAD_CONTROL_NAMES[] = {
    {PAD_CONTROL_SOUTH, "south"},
    {PAD_CONTROL_EAST, "east"},
    {PAD_CONTROL_WEST, "west"},
    {PAD_CONTROL_NORTH, "north"},
    {PAD_CONTROL_LEFT_SHOULDER, "left-shoulder"},
    {PAD_CONTROL_RIGHT_SHOULDER, "right-shoulder"},
    {PAD_CONTROL_BACK, "back"},
    {PAD_CONTROL_START, "start"},
    {PAD_CONTROL_LEFT | PAD_CONTROL_STICK_LEFT, "left"},
    {PAD_CONTROL_RIGHT | PAD_CONTROL_STICK_RIGHT, "right"},
};

// Built from the name table at compile time; the d-pad's up and down have no row and so stay out.
constexpr uint32_t ASSIGNABLE = [] {
    uint32_t all = 0;
    for (const PadControlName& named : PAD_CONTROL_NAMES) all |= named.controls;
    return all;
}();

bool isActionKey(uint8_t key) {
    for (uint8_t actionKey : PAD_ACTION_KEYS)
        if (actionKey == key) return true;
    return false;
}

}  // namespace

uint8_t g_padKeysHeld[256] = {};
uint32_t g_padControlsHeld = 0;

// An action whose key has no row in PAD_KEYS, as DIK_M, keeps 0 controls.
PadMap defaultPadMap() {
    PadMap map = {};
    for (int action = 0; action < KEY_ACTION_COUNT; ++action)
        for (const PadKey& padKey : PAD_KEYS)
            if (padKey.key == PAD_ACTION_KEYS[action]) map.controls[action] |= padKey.controls;
    return map;
}

PadMap g_padMap = defaultPadMap();

// The d-pad's up and down as PAD_KEYS has them; the actions as the player's map has them.
void padControlKeys(uint32_t held, uint8_t keys[256]) {
    // Added to rather than replaced, so several calls within one read gather their controls.
    g_padControlsHeld |= held;
    const auto set = [&](uint8_t key) {
        keys[key] = 0x80;
        g_padKeysHeld[key] = 0x80;
    };
    // Rows with an action's key are skipped, or a button moved to another action would still hold
    // its default key too.
    for (const PadKey& padKey : PAD_KEYS)
        if (!isActionKey(padKey.key) && (held & padKey.controls) != 0) set(padKey.key);
    for (int action = 0; action < KEY_ACTION_COUNT; ++action)
        if ((held & g_padMap.controls[action]) != 0) set(PAD_ACTION_KEYS[action]);
}

std::string padControlsName(uint32_t controls) {
    std::string name;
    for (const PadControlName& named : PAD_CONTROL_NAMES) {
        // "left" and "right" each stand for two bits and need both: PAD_CONTROL_LEFT alone gives
        // "none".
        if ((controls & named.controls) != named.controls) continue;
        if (!name.empty()) name += "+";
        name += named.name;
    }
    return name.empty() ? "none" : name;
}

bool padControlsNamed(const std::string& text, uint32_t& controls) {
    if (text == "none") {
        controls = 0;
        return true;
    }
    uint32_t found = 0;
    size_t at = 0;
    // The <= lets an empty last part be looked at: "south+" yields "south", then "", which matches
    // no name and is refused. After a full last part, at is size + 1 and the loop ends.
    while (at <= text.size()) {
        size_t end = text.find('+', at);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(at, end - at);
        bool known = false;
        for (const PadControlName& named : PAD_CONTROL_NAMES) {
            if (part == named.name) {
                found |= named.controls;
                known = true;
            }
        }
        if (!known) return false;
        at = end + 1;
    }
    // Written only once every part is known, so a refused text leaves the caller's value alone.
    controls = found;
    return true;
}

std::string padControlsShown(uint32_t controls) {
    static constexpr struct {
        const char* kept;
        const char* shown;
    } NAMES[] = {{"south", "A"},         {"east", "B"},           {"west", "X"},       {"north", "Y"},
                 {"left-shoulder", "LB"}, {"right-shoulder", "RB"}, {"back", "Back"},    {"start", "Start"},
                 {"left", "<"},          {"right", ">"},          {"none", "-"}};
    const std::string kept = padControlsName(controls);
    std::string shown;
    size_t from = 0;
    while (from <= kept.size()) {
        size_t to = kept.find('+', from);
        if (to == std::string::npos) to = kept.size();
        const std::string one = kept.substr(from, to - from);
        // A name without a row in NAMES is shown as it is kept.
        const char* name = one.c_str();
        for (const auto& row : NAMES)
            if (one == row.kept) name = row.shown;
        shown += (shown.empty() ? "" : ", ") + std::string(name);
        from = to + 1;
    }
    return shown;
}

uint32_t padControlPressed(uint32_t before, uint32_t now) {
    // A side counts as one control: pushing the stick left while the d-pad's left is held is no
    // new press. If several go down together, the first in table order wins.
    for (const PadControlName& named : PAD_CONTROL_NAMES)
        if ((now & named.controls) != 0 && (before & named.controls) == 0) return named.controls;
    return 0;
}

bool assignPadControls(PadMap& map, int action, uint32_t controls) {
    if (action < 0 || action >= KEY_ACTION_COUNT || (controls & ~ASSIGNABLE) != 0) return false;
    // Worked on as a copy, so the refusal at the end leaves map as it was.
    PadMap changed = map;
    const uint32_t old = map.controls[action];
    for (int other = 0; other < KEY_ACTION_COUNT; ++other) {
        if (other == action || (changed.controls[other] & controls) == 0) continue;
        changed.controls[other] &= ~controls;
        // By default, giving fire north takes the options action's only control, so that action
        // gets south. Giving fire west only removes west from boost, which keeps the shoulders.
        if (changed.controls[other] == 0) changed.controls[other] = old & ~controls;
    }
    changed.controls[action] = controls;
    // Reached by giving north to ACTION_MUTE in the default map: mute has no old control to hand
    // over.
    if (changed.controls[ACTION_OPTIONS] == 0) return false;
    map = changed;
    return true;
}
