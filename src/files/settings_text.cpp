// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/settings_text.h"

namespace {

// Turns settings text into lines, line-end flags and parsed entries, and back into text.
// changeSettingsText runs the whole path: parse, set one key, write out. The lines are what gets
// written, while the entries only index them by 1-based number, so an edit has to update both.
// lines and crlf grow together, one flag for each line.
const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isKeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

std::string trimmed(const std::string& text, size_t begin, size_t end) {
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Control bytes other than a tab make a line bad: a file that is not text is not read as one.
bool isText(const std::string& line) {
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) return false;
    }
    return true;
}

bool readEntry(const std::string& line, SettingsEntry& entry) {
    // The first '=' splits the line, so "a = b=c" gives key "a" and value "b=c".
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    entry.key = trimmed(line, 0, equals);
    if (entry.key.empty()) return false;
    for (char c : entry.key) {
        if (!isKeyChar(c)) return false;
    }
    entry.value = trimmed(line, equals + 1, line.size());
    return true;
}

}  // namespace

SettingsText parseSettingsText(const std::string& text) {
    SettingsText settings;
    size_t start = 0;
    // Kept apart from the first line, whose key would otherwise begin with bytes isKeyChar
    // refuses. A text shorter than the mark simply compares unequal.
    if (text.compare(0, BYTE_ORDER_MARK.size(), BYTE_ORDER_MARK) == 0) {  // some editors begin with it
        settings.byteOrderMark = BYTE_ORDER_MARK;
        start = BYTE_ORDER_MARK.size();
    }
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended) end = text.size();
        std::string line = text.substr(start, end - start);
        // "\r\n" from Windows; a last line without an end is given the one before it.
        bool crlf = ended && !line.empty() && line.back() == '\r';
        if (crlf) line.pop_back();
        // For "a = 1\r\nb = 2" the second line takes the flag of the first, so it is written back
        // with "\r\n".
        if (!ended && !settings.crlf.empty()) crlf = settings.crlf.back();
        // A text ending in '\n' leaves start equal to the size, so no extra empty line is
        // recorded; an unfinished last line puts it one past, which also ends the loop.
        start = end + 1;
        settings.lines.push_back(line);
        settings.crlf.push_back(crlf);
        const size_t number = settings.lines.size();

        const std::string content = trimmed(line, 0, line.size());
        if (content.empty() || content[0] == '#') continue;
        SettingsEntry entry;
        entry.line = number;
        if (isText(line) && readEntry(line, entry)) {
            settings.entries.push_back(entry);
        } else {
            settings.badLines.push_back(number);
        }
    }
    return settings;
}

bool setSetting(SettingsText& settings, const std::string& key, const std::string& value) {
    // Searched from the back; earlier lines with the same key stay as they are.
    for (auto entry = settings.entries.rbegin(); entry != settings.entries.rend(); ++entry) {
        if (entry->key != key) continue;
        // The trimmed values are compared, so a line that differs only in its spacing is not
        // rewritten.
        if (entry->value == value) return false;
        entry->value = value;
        settings.lines[entry->line - 1] = key + " = " + value;
        return true;
    }
    // The flag is copied before the new line goes in; with no lines yet it is false, giving "\n".
    settings.crlf.push_back(!settings.crlf.empty() && settings.crlf.back());
    settings.lines.push_back(key + " = " + value);
    // The size is taken after the push, which makes it the new line's 1-based number.
    settings.entries.push_back({settings.lines.size(), key, value});
    return true;
}

std::string settingsTextToString(const SettingsText& settings) {
    std::string text = settings.byteOrderMark;
    for (size_t i = 0; i < settings.lines.size(); ++i) {
        text += settings.lines[i];
        text += i < settings.crlf.size() && settings.crlf[i] ? "\r\n" : "\n";
    }
    return text;
}

SettingsChange changeSettingsText(std::string& text, const std::string& key, const std::string& value) {
    SettingsText settings = parseSettingsText(text);
    // An empty text or one of comments alone has no bad lines and may be given its first setting.
    // One valid entry is enough for a text with bad lines to be accepted.
    if (settings.entries.empty() && !settings.badLines.empty()) return SettingsChange::NotSettings;
    if (!setSetting(settings, key, value)) return SettingsChange::Unchanged;
    text = settingsTextToString(settings);
    return SettingsChange::Changed;
}
