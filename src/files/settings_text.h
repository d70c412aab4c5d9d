// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings file as text: "key = value" lines and "#" comment lines. The lines
// are kept as read, so that changing one setting rewrites that line alone and leaves the
// player's comments, blank lines and keys this version does not know where they were, with
// their line ends ("\r\n" from a Windows editor stays so) and a byte order mark before them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Larger than any settings file a person writes; a bigger one is refused as a whole.
constexpr size_t MAX_SETTINGS_BYTES = 64 * 1024;

struct SettingsEntry {
    size_t line;  // 1-based
    std::string key;
    std::string value;
};

struct SettingsText {
    std::string byteOrderMark;           // UTF-8's, when the text began with one; not part of a line
    std::vector<std::string> lines;      // as read, without their line ends
    std::vector<bool> crlf;              // per line: it ended with "\r\n"
    std::vector<SettingsEntry> entries;  // the "key = value" lines, in order
    std::vector<size_t> badLines;        // 1-based: neither blank, a comment nor key = value
};

// A key is lower-case letters, digits and '-'; the value is the rest of the line, trimmed
// (it may be empty). A "#" starts a comment only as the first thing on a line.
SettingsText parseSettingsText(const std::string& text);

// Sets key to value: the last line that sets key is rewritten as "key = value", or such a
// line is added at the end, ended as the line before it. False when the key already holds
// that value (nothing changed).
bool setSetting(SettingsText& settings, const std::string& key, const std::string& value);

// The text again: the byte order mark if there was one, then the lines, each with its end
// (a last line that had none is given one).
std::string settingsTextToString(const SettingsText& settings);

enum class SettingsChange {
    Changed,      // text now holds key = value
    Unchanged,    // it held it already
    NotSettings,  // none of its lines is a setting, a comment or blank: not a settings file
};

// Sets key to value in a whole settings file's text, every other line kept byte for byte. A
// text that is not a settings file at all (a link to another kind of file) is left as it is.
SettingsChange changeSettingsText(std::string& text, const std::string& key, const std::string& value);
