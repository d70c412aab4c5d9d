// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "files/settings_text.h"
#include "platform/platform.h"
#include "shell/language.h"
#include "shell/settings_file.h"
#include "platform/worker_thread.h"
#include "shell/option_table.h"
#include "shell/options.h"

namespace {

constexpr uint32_t WINDOW_SIZE_SETTLES_MS = 500;

struct KeptSettings {
    bool kept = false;
    std::string where;
    SettingsText text;
    std::string waitingSize;  // the window's size, once it has settled; empty when none waits
    uint32_t sizeChangedAt = 0;
    int displayChanges = 0;
};
KeptSettings settings;

// The changes handed to the writer, shared with its thread under the worker's lock: one for
// each key, its latest value, in the order the keys were first changed. Made once and never
// destroyed, as the writer may still be at work while the statics go at exit.
struct SettingsWrites {
    std::vector<std::pair<std::string, std::string>> waiting;
    bool writing = false;  // one has been taken and is being written
    std::string where;
    bool failedOnce = false;  // a failing disk or lock is reported once, not at every change
};
SettingsWrites& writes() {
    static SettingsWrites* made = new SettingsWrites;
    return *made;
}

// With the worker's lock held (or no worker at all).
void warnOnce(const std::string& reason) {
    SettingsWrites& w = writes();
    if (!w.failedOnce) std::fprintf(stderr, shellText(ShellText::SettingsNotWritten), w.where.c_str(), reason.c_str());
    w.failedOnce = true;
}

// The writer thread: each change in turn, read-change-write of its one key under the store's
// lock, as the frames go on. A lock another program keeps, or a slow disk, holds up only this.
void writeWaitingChanges() {
    constexpr uint32_t IDLE_WAIT_MS = 60000;
    SettingsWrites& w = writes();
    lockWorkerState();
    for (;;) {
        if (w.waiting.empty()) {
            waitWorkerState(IDLE_WAIT_MS);
            continue;
        }
        const std::pair<std::string, std::string> next = w.waiting.front();
        w.waiting.erase(w.waiting.begin());
        w.writing = true;
        unlockWorkerState();
        std::string reason;
        const bool written = saveSetting(next.first, next.second, reason);
        lockWorkerState();
        w.writing = false;
        if (!written) warnOnce(reason);
        wakeWorkerState();
    }
}

// One key at a time, into the file as it is when it is written: another game's changes since
// the start stay. Handed to the writer thread; where there is none, written here and now.
void save(const std::string& key, const std::string& value) {
    SettingsWrites& w = writes();
    static const bool threaded = startWorkerThread(writeWaitingChanges);
    if (!threaded) {
        std::string reason;
        if (!saveSetting(key, value, reason)) warnOnce(reason);
        return;
    }
    lockWorkerState();
    bool replaced = false;
    for (auto& waiting : w.waiting) {
        if (waiting.first != key) continue;
        waiting.second = value;
        replaced = true;
    }
    if (!replaced) w.waiting.emplace_back(key, value);
    wakeWorkerState();
    unlockWorkerState();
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
    lockWorkerState();
    writes().where = where;
    writes().failedOnce = false;
    unlockWorkerState();
}

void forgetSettings() {
    settings = KeptSettings{};
    // Changes not yet taken by the writer go with them; one being written finishes.
    lockWorkerState();
    writes().waiting.clear();
    writes().where.clear();
    writes().failedOnce = false;
    unlockWorkerState();
}

void muteChanged(bool muted) { change("mute", muted ? "on" : "off"); }

// Full screen is written as the kind of full screen the run uses.
void displayChanged(bool fullscreen) {
    ++settings.displayChanges;
    change("display", displayWord(displayShownAs(fullscreen)));
}

int displayChanges() { return settings.displayChanges; }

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
    if (!settings.waitingSize.empty() && (atExit || tickCount() - settings.sizeChangedAt >= WINDOW_SIZE_SETTLES_MS)) {
        save("window-size", settings.waitingSize);
        settings.waitingSize.clear();
    }
    if (atExit && !settingsWritesDone(SETTINGS_EXIT_WAIT_MS)) {
        lockWorkerState();
        warnOnce("the game ended while its last change still waited for the lock or the disk");
        unlockWorkerState();
    }
}

bool settingsWritesDone(uint32_t waitMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(waitMs);
    const SettingsWrites& w = writes();
    lockWorkerState();
    for (;;) {
        const bool done = w.waiting.empty() && !w.writing;
        const Clock::time_point now = Clock::now();
        if (done || now >= until) {
            unlockWorkerState();
            return done;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        waitWorkerState(static_cast<uint32_t>(left) + 1);
    }
}
