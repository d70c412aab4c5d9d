// SPDX-License-Identifier: GPL-3.0-or-later
// The settings in the browser: the settings file's text under one key of the page's local
// storage. A browser that refuses storage (private windows may) keeps nothing.
#include <emscripten.h>

#include <vector>

#include "files/settings_text.h"
#include "platform/settings_store.h"

namespace {

const char SETTINGS_KEY[] = "trovenza.conf";

// The page's storage holds UTF-16 text, the settings' reader bytes. The text is handed over
// as WTF-8, UTF-8 that also carries a lone surrogate (three bytes, ED A0..BF xx), and taken
// back the same way, so that what it holds comes back unit for unit: a lone surrogate stays in
// its comment, where emscripten's own conversion took the next unit, a line's end, into it; a
// byte order mark stays at the start, which TextDecoder drops. A NUL in it is a byte like the
// others.

// Read again at each call: another tab may have changed it since. The stored text's size in
// bytes with an ending zero, its bytes kept for takeStoredSettings; 0 when nothing is stored,
// -1 when the storage cannot be reached, over `limit` + 1 when the text is longer.
EM_JS(int, readStoredSettings, (const char* key, int limit), {
    var text;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return -1;
    }
    Module.storedSettingsBytes = null;
    if (text === null) return 0;
    if (text.length > limit) return limit + 2;
    var bytes = new Uint8Array(text.length * 3);
    var size = 0;
    for (var i = 0; i < text.length; ++i) {
        var c = text.charCodeAt(i);
        var next = i + 1 < text.length ? text.charCodeAt(i + 1) : 0;
        if (c >= 0xD800 && c < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            bytes[size++] = c;
        } else if (c < 0x800) {
            bytes[size++] = 0xC0 | (c >> 6);
            bytes[size++] = 0x80 | (c & 63);
        } else if (c < 0x10000) {
            bytes[size++] = 0xE0 | (c >> 12);
            bytes[size++] = 0x80 | ((c >> 6) & 63);
            bytes[size++] = 0x80 | (c & 63);
        } else {
            bytes[size++] = 0xF0 | (c >> 18);
            bytes[size++] = 0x80 | ((c >> 12) & 63);
            bytes[size++] = 0x80 | ((c >> 6) & 63);
            bytes[size++] = 0x80 | (c & 63);
        }
    }
    Module.storedSettingsBytes = bytes.subarray(0, size);
    return size + 1;
});

EM_JS(void, takeStoredSettings, (char* buffer), {
    HEAPU8.set(Module.storedSettingsBytes, buffer);
    Module.storedSettingsBytes = null;
});

// The text is taken by its length. A byte that begins no sequence of WTF-8 (none of the
// game's own writes makes one) is kept as U+FFFD.
EM_JS(int, storeSettings, (const char* key, const char* text, int size), {
    var units = [];
    var end = text + size;
    var more = function(at, count) {
        for (var k = 1; k <= count; ++k) {
            if (at + k >= end || (HEAPU8[at + k] & 0xC0) != 0x80) return false;
        }
        return true;
    };
    for (var at = text; at < end;) {
        var b = HEAPU8[at];
        var count = b < 0x80 ? 0 : b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : -1;
        var c = -1;
        if (count == 0) {
            c = b;
        } else if (count > 0 && more(at, count)) {
            c = b & (0x3F >> count);
            for (var k = 1; k <= count; ++k) c = (c << 6) | (HEAPU8[at + k] & 63);
            if ((count == 2 && c < 0x800) || (count == 3 && (c < 0x10000 || c > 0x10FFFF))) c = -1;
        }
        if (c < 0) {
            units.push(0xFFFD);
            at += 1;
            continue;
        }
        if (c >= 0x10000) {
            units.push(0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units.push(c);
        }
        at += count + 1;
    }
    var decoded = "";
    for (var i = 0; i < units.length; i += 4096) decoded += String.fromCharCode.apply(null, units.slice(i, i + 4096));
    try {
        window.localStorage.setItem(UTF8ToString(key), decoded);
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

SettingsLoad loadSettings(std::string& text, std::string& where, std::string& reason) {
    where = std::string("localStorage[") + SETTINGS_KEY + "]";
    return readKeptSettings(text, reason);
}

// A page's script runs alone, so nothing comes between a change's read and its write: the
// lock holds nothing, and there is no place to make.
SettingsLock::SettingsLock() = default;
SettingsLock::~SettingsLock() = default;

// Read again at each change, so another tab's change made since stays.
SettingsLoad readKeptSettings(std::string& text, std::string& reason) {
    const int size = readStoredSettings(SETTINGS_KEY, static_cast<int>(MAX_SETTINGS_BYTES));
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
    takeStoredSettings(buffer.data());
    text.assign(buffer.data(), buffer.size() - 1);
    return SettingsLoad::Loaded;
}

bool writeKeptSettings(const std::string& text, std::string& reason) {
    if (storeSettings(SETTINGS_KEY, text.data(), static_cast<int>(text.size())) != 0) return true;
    reason = "the page's storage refused it";
    return false;
}
