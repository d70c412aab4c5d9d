// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings.h"

#include <algorithm>
#include <cstdio>

#include "files/settings_text.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "shell/options.h"
#include "shell/options_screen.h"

namespace {

constexpr uint32_t WINDOW_SIZE_SETTLES_MS = 500;

struct KeptSettings {
    bool kept = false;
    std::string where;
    SettingsText text;
    std::string waitingSize;  // the window's size, once it has settled; empty when none waits
    uint32_t sizeChangedAt = 0;
    bool failedOnce = false;  // a failing disk is reported once, not at every change
};
KeptSettings settings;

// One key at a time, into the file as it is now: another game's changes since the start stay.
void save(const std::string& key, const std::string& value) {
    std::string reason;
    if (saveSetting(key, value, reason)) return;
    if (!settings.failedOnce) {
        std::fprintf(stderr, "trovenza: settings %s not written: %s\n", settings.where.c_str(), reason.c_str());
    }
    settings.failedOnce = true;
}

void change(const char* key, const std::string& value) {
    if (!settings.kept) return;
    if (setSetting(settings.text, key, value)) save(key, value);
}

// The sides the next start accepts (--window-size): a window the player or the system made
// smaller or larger than that is kept as the nearest size it accepts.
constexpr int MIN_WINDOW_SIDE = 200;
constexpr int MAX_WINDOW_SIDE = 16384;

int acceptedSide(int side) { return std::clamp(side, MIN_WINDOW_SIDE, MAX_WINDOW_SIDE); }

std::string windowSizeText(int width, int height) {
    return std::to_string(acceptedSide(width)) + "x" + std::to_string(acceptedSide(height));
}

}  // namespace

void keepSettings(const std::string& text, const std::string& where) {
    settings = KeptSettings{};
    settings.kept = true;
    settings.where = where;
    settings.text = parseSettingsText(text);
}

void muteChanged(bool muted) { change("mute", muted ? "on" : "off"); }

// Full screen is written as the kind of full screen the run uses. What the run shows is then
// what is kept: a display the options screen had kept for the next start gives way to it.
void displayChanged(bool fullscreen) {
    g_optionsScreen.displayWaits = false;
    const char* mode = "window";
    if (fullscreen) mode = g_options.display == DisplayMode::ModeSwitch ? "mode-switch" : "fullscreen";
    change("display", mode);
}

void settingChanged(const char* key, const std::string& value) { change(key, value); }

void windowSizeChanged(int width, int height) {
    if (!settings.kept) return;
    const std::string size = windowSizeText(width, height);
    if (setSetting(settings.text, "window-size", size)) {
        settings.waitingSize = size;
        settings.sizeChangedAt = tickCount();
    }
}

void saveSettledSettings(bool atExit) {
    if (settings.waitingSize.empty()) return;
    if (!atExit && tickCount() - settings.sizeChangedAt < WINDOW_SIZE_SETTLES_MS) return;
    save("window-size", settings.waitingSize);
    settings.waitingSize.clear();
}
