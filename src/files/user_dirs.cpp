// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/user_dirs.h"

#include <cstddef>

namespace {

// The quoted value that starts at text[at], unescaped; false when the quote is not closed.
bool quotedValue(const std::string& line, size_t at, std::string& value) {
    // at equals the line's size when nothing follows the '=', so the bound is tested before the
    // character is read.
    if (at >= line.size() || line[at] != '"') return false;
    value.clear();
    for (size_t i = at + 1; i < line.size(); ++i) {
        const char c = line[i];
        // Whatever follows the closing quote is ignored.
        if (c == '"') return true;
        if (c == '\\') {
            // A backslash as the last character has nothing to escape, and the quote is still
            // open.
            if (++i == line.size()) return false;
            value += line[i];
        } else {
            value += c;
        }
    }
    return false;
}

std::string folderOf(const std::string& value, const std::string& home) {
    const std::string HOME = "$HOME";
    std::string folder;
    // $HOME counts only as a whole first component: "$HOMES/a" fails this test and, not starting
    // with '/', ends up empty.
    if (value.compare(0, HOME.size(), HOME) == 0 && (value.size() == HOME.size() || value[HOME.size()] == '/')) {
        if (home.empty() || home[0] != '/') return {};
        folder = home + value.substr(HOME.size());
    } else if (!value.empty() && value[0] == '/') {
        folder = value;
    } else {
        return {};
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Both sides lose their trailing slashes before the comparison. With home "/home/u/", the
    // value "$HOME/" becomes "/home/u//", then "/home/u", and is recognised as the home itself.
    std::string bareHome = home;
    while (bareHome.size() > 1 && bareHome.back() == '/') bareHome.pop_back();
    return folder == bareHome ? std::string() : folder;
}

}  // namespace

std::string userDirsEntry(const std::string& text, const std::string& key, const std::string& home) {
    std::string found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] == '#') continue;
        // The '=' must follow the key directly, so a longer name that merely begins with key does
        // not match, nor does a space before the '='.
        if (line.compare(at, key.size(), key) != 0 || at + key.size() >= line.size() || line[at + key.size()] != '=')
            continue;
        std::string value;
        // A later well-quoted line replaces the earlier result even when its folder comes out
        // empty; one with a broken quote leaves the earlier result standing.
        if (quotedValue(line, at + key.size() + 1, value)) found = folderOf(value, home);
    }
    return found;
}
