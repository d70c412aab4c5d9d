#include "replay/script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "input/key_codes.h"

namespace {

struct KeyNameEntry {
    const char* name;
    int32_t code;
};

const KeyNameEntry keyNames[] = {
    {"LEFT", DIK_LEFT}, {"RIGHT", DIK_RIGHT}, {"A", DIK_A}, {"SPACE", DIK_SPACE},
    {"V", DIK_V},       {"ESCAPE", DIK_ESCAPE}, {"1", DIK_1}, {"2", DIK_2},
    {"3", DIK_3},       {"4", DIK_4},         {"5", DIK_5}, {"6", DIK_6},
    {"7", DIK_7},       {"8", DIK_8},         {"9", DIK_9},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A plain decimal number: digits with an optional fraction and exponent, optional sign.
bool isDecimal(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

// A token as a message shows it: at most 60 bytes, control bytes and bytes past ASCII
// written as \xNN, so a stray NUL or escape sequence neither cuts nor garbles the message.
std::string quoted(const std::string& token) {
    constexpr size_t MAX_QUOTED = 60;
    std::string text = "\"";
    for (size_t i = 0; i < token.size() && i < MAX_QUOTED; ++i) {
        const unsigned char c = static_cast<unsigned char>(token[i]);
        if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        } else {
            if (c == '"' || c == '\\') text += '\\';
            text += static_cast<char>(c);
        }
    }
    text += '"';
    if (token.size() > MAX_QUOTED) text += "... (" + std::to_string(token.size()) + " bytes)";
    return text;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) result.push_back(line.substr(start, i - start));
    }
    return result;
}

}  // namespace

int32_t scriptKeyCode(const std::string& name) {
    for (const KeyNameEntry& entry : keyNames)
        if (name == entry.name) return entry.code;
    return -1;
}

const char* scriptKeyName(int32_t code) {
    for (const KeyNameEntry& entry : keyNames)
        if (code == entry.code) return entry.name;
    return nullptr;
}

ScriptLine parseScriptLine(const std::string& line, ScriptStep& step, std::string& error) {
    // A text line holds no control characters besides blanks: anything else is a binary
    // file, or one damaged on the way.
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && !isBlank(line[i])) || c == 0x7f) {
            char why[64];
            std::snprintf(why, sizeof why, "not text: byte 0x%02x at column %u", c,
                          static_cast<unsigned>(i + 1));
            error = why;
            return ScriptLine::Error;
        }
    }
    const std::vector<std::string> parts = words(line);
    if (parts.empty() || parts[0][0] == '#') return ScriptLine::Skip;

    const std::string& dtText = parts[0];
    if (!isDecimal(dtText)) {
        error = "malformed time step " + quoted(dtText) + " (expected milliseconds, such as 16 or 16.5)";
        return ScriptLine::Error;
    }
    errno = 0;
    float dt = std::strtof(dtText.c_str(), nullptr);
    if (dt < 0.0f) {
        error = "negative time step " + quoted(dtText);
        return ScriptLine::Error;
    }
    // Past the largest float strtof gives infinity, which the writer could only write as
    // "inf" and this reader would then refuse.
    if (!std::isfinite(dt)) {
        error = "time step " + quoted(dtText) + " is too large for a float";
        return ScriptLine::Error;
    }
    if (dt == 0.0f) dt = 0.0f;  // "-0" is a step of nothing, not a negative one

    ScriptStep parsed;
    parsed.dt = dt;
    for (size_t i = 1; i < parts.size(); ++i) {
        const int32_t code = scriptKeyCode(parts[i]);
        if (code < 0) {
            error = "unknown key " + quoted(parts[i]) +
                    " (keys: LEFT RIGHT A SPACE V ESCAPE 1 2 3 4 5 6 7 8 9)";
            return ScriptLine::Error;
        }
        parsed.keys.push_back(code);
    }
    step = parsed;
    return ScriptLine::Step;
}

std::string formatScriptLine(const ScriptStep& step) {
    char number[32];
    // Nine significant digits always read back as the same 32-bit float.
    std::snprintf(number, sizeof number, "%.9g", static_cast<double>(step.dt));
    std::string line = number;
    for (int32_t code : step.keys) {
        const char* name = scriptKeyName(code);
        if (!name) continue;
        line += ' ';
        line += name;
    }
    return line;
}

bool ScriptReader::next(ScriptStep& step) {
    std::string line;
    while (std::getline(in_, line)) {
        ++lineNumber_;
        // Every line a recording writes ends with a newline: one that does not was cut
        // short, and its number may have lost digits.
        if (in_.eof() && !line.empty()) {
            error_ = "line " + std::to_string(lineNumber_) + ": cut short (no end of line); the file may be truncated";
            return false;
        }
        std::string why;
        switch (parseScriptLine(line, step, why)) {
        case ScriptLine::Step:
            return true;
        case ScriptLine::Skip:
            continue;
        case ScriptLine::Error:
            error_ = "line " + std::to_string(lineNumber_) + ": " + why;
            return false;
        }
    }
    return false;
}
