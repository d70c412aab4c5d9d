// SPDX-License-Identifier: GPL-3.0-or-later
// The settings in the browser: the settings file's text under one key of the page's local
// storage. A browser that refuses storage (private windows may) keeps nothing.
#include <emscripten.h>

#include <vector>

#include "files/settings_text.h"
#include "platform/settings_store.h"

namespace {

const char SETTINGS_KEY[] = "trovenza.conf";

// Read again at each call: another tab may have changed it since.
// The stored text's size in UTF-8 bytes with its ending zero; 0 when nothing is stored, -1
// when the storage cannot be reached.
EM_JS(int, storedSettingsSize, (const char* key), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key));
        return text === null ? 0 : lengthBytesUTF8(text) + 1;
    } catch (e) {
        return -1;
    }
});

EM_JS(void, copyStoredSettings, (const char* key, char* buffer, int size), {
    try {
        stringToUTF8(window.localStorage.getItem(UTF8ToString(key)) || "", buffer, size);
    } catch (e) {
        stringToUTF8("", buffer, size);
    }
});

// The text is taken by its length: a NUL byte in it is a byte like the others.
EM_JS(int, storeSettings, (const char* key, const char* text, int size), {
    try {
        var bytes = HEAPU8.slice(text, text + size);
        window.localStorage.setItem(UTF8ToString(key), new TextDecoder().decode(bytes));
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

SettingsLoad loadSettings(std::string& text, std::string& where, std::string& reason) {
    where = std::string("localStorage[") + SETTINGS_KEY + "]";
    const int size = storedSettingsSize(SETTINGS_KEY);
    if (size < 0) {
        reason = "the page's storage cannot be reached";
        return SettingsLoad::Failed;
    }
    if (size == 0) return SettingsLoad::Missing;
    if (static_cast<size_t>(size) > MAX_SETTINGS_BYTES + 1) {
        reason = "file too large";
        return SettingsLoad::Failed;
    }
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    copyStoredSettings(SETTINGS_KEY, buffer.data(), size);
    text.assign(buffer.data(), static_cast<size_t>(size) - 1);  // NUL bytes in it kept
    return SettingsLoad::Loaded;
}

// The page's storage is read again here, so another tab's change made since stays; a page's
// script runs alone, so nothing comes between the read and the write.
bool saveSetting(const std::string& key, const std::string& value, std::string& reason) {
    std::string text, where;
    if (loadSettings(text, where, reason) == SettingsLoad::Failed) return false;
    switch (changeSettingsText(text, key, value)) {
    case SettingsChange::Unchanged: return true;
    case SettingsChange::NotSettings: reason = "none of its lines is a setting; left as it is"; return false;
    case SettingsChange::Changed: break;
    }
    if (storeSettings(SETTINGS_KEY, text.data(), static_cast<int>(text.size())) != 0) return true;
    reason = "the page's storage refused it";
    return false;
}
