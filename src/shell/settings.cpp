#include "shell/settings.h"

#include <cstdio>

#include "files/settings_text.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "shell/options.h"

namespace {

constexpr uint32_t WINDOW_SIZE_SETTLES_MS = 500;

struct KeptSettings {
    bool kept = false;
    std::string where;
    SettingsText text;
    bool sizeWaiting = false;
    uint32_t sizeChangedAt = 0;
    bool failedOnce = false;  // a failing disk is reported once, not at every change
};
KeptSettings settings;

void save() {
    std::string reason;
    if (saveSettings(settingsTextToString(settings.text), reason)) return;
    if (!settings.failedOnce) {
        std::fprintf(stderr, "trovenza: settings %s not written: %s\n", settings.where.c_str(), reason.c_str());
    }
    settings.failedOnce = true;
}

void change(const char* key, const std::string& value) {
    if (!settings.kept) return;
    if (setSetting(settings.text, key, value)) save();
}

}  // namespace

void keepSettings(const std::string& text, const std::string& where) {
    settings = KeptSettings{};
    settings.kept = true;
    settings.where = where;
    settings.text = parseSettingsText(text);
}

void muteChanged(bool muted) { change("mute", muted ? "on" : "off"); }

// Full screen is written as the kind of full screen the run uses.
void displayChanged(bool fullscreen) {
    const char* mode = "window";
    if (fullscreen) mode = g_options.display == DisplayMode::ModeSwitch ? "mode-switch" : "fullscreen";
    change("display", mode);
}

void settingChanged(const char* key, const std::string& value) { change(key, value); }

void windowSizeChanged(int width, int height) {
    if (!settings.kept) return;
    if (setSetting(settings.text, "window-size", std::to_string(width) + "x" + std::to_string(height))) {
        settings.sizeWaiting = true;
        settings.sizeChangedAt = tickCount();
    }
}

void saveSettledSettings(bool atExit) {
    if (!settings.sizeWaiting) return;
    if (!atExit && tickCount() - settings.sizeChangedAt < WINDOW_SIZE_SETTLES_MS) return;
    settings.sizeWaiting = false;
    save();
}
