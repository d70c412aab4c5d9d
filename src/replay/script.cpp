// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/level.h"
#include "game/world.h"
#include "input/key_codes.h"
#include "platform/file_system.h"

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

// Whether nothing but NUL bytes is left in the input; reads it to its end, a block at a time.
// The rest of a sparse file that holds no data at all (a hole to its end) is all NUL bytes
// without a read.
bool onlyNulBytesLeft(std::FILE* in) {
    if (onlyHoleLeft(in)) return true;
    char block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) {
        for (size_t i = 0; i < got; ++i) {
            if (block[i] != '\0') return false;
        }
    }
    return !std::ferror(in);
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

void appendScriptLine(std::string& line, const ScriptStep& step) {
    char number[32];
    // Nine significant digits always read back as the same 32-bit float.
    std::snprintf(number, sizeof number, "%.9g", static_cast<double>(step.dt));
    line += number;
    for (int32_t code : step.keys) {
        const char* name = scriptKeyName(code);
        if (!name) continue;
        line += ' ';
        line += name;
    }
}

std::string formatScriptLine(const ScriptStep& step) {
    std::string line;
    appendScriptLine(line, step);
    return line;
}

std::string endLine(int64_t updates) { return "# end " + std::to_string(updates) + " updates"; }

bool ScriptReader::fail(const std::string& why) {
    error_ = "line " + std::to_string(lineNumber_) + ": " + why;
    finished_ = true;
    return false;
}

// One line without its newline; false at the end of the input. A line that grows past the
// limit stops there, and tooLong_ says so; but in a recording, a run of NUL bytes that goes
// on to the end of the input, however long, is what a crash leaves after the last write: it
// ends the line there, unterminated, as a tail cut short.
bool ScriptReader::readLine(std::string& line, bool& terminated) {
    line.clear();
    terminated = false;
    for (int c; (c = readByteUnlocked(in_)) != EOF;) {
        if (c == '\n') {
            terminated = true;
            return true;
        }
        if (line.size() == MAX_SCRIPT_LINE_BYTES) {
            if (recording_ && c == '\0' && line.back() == '\0' && onlyNulBytesLeft(in_)) return true;
            tooLong_ = true;
            return true;
        }
        line += static_cast<char>(c);
    }
    return !line.empty();
}

bool ScriptReader::atEnd() {
    const int c = std::getc(in_);
    if (c == EOF) return true;
    std::ungetc(c, in_);
    return false;
}

// The comment lines that mean something in a recording: a level file and its hash, which the
// game reads and hashes, so only its own level files may be named; and the end line.
// Its words may stand apart by any blanks, as a step's do: "#<TAB>end<TAB>3 updates" is an end line.
// A second end line is checked as the first was: its count is the recording's.
bool ScriptReader::readRecordingComment(const std::string& line, std::string& why) {
    const std::vector<std::string> parts = words(line);
    const bool hashWord = !parts.empty() && parts[0] == "#" && parts.size() > 1;
    if (hashWord && parts[1] == "level" && !ended_) {
        bool known = false;
        for (int level = 1; level <= LAST_LEVEL && parts.size() > 2; ++level)
            known = known || parts[2] == levelFileName(level);
        if (parts.size() != 5 || parts[3] != "sha256" || !known) {
            why = "a level line names one of the game's level files and its hash, such as "
                  "\"# level Niveles/nivel1.txt sha256 <64 hex digits>\"";
            return false;
        }
        const std::string& hash = parts[4];
        if (hash.size() != 64 || hash.find_first_not_of("0123456789abcdef") != std::string::npos) {
            why = "the hash of " + parts[2] + " is not 64 hex digits: " + quoted(hash);
            return false;
        }
        for (const LevelHash& level : levels_) {
            if (level.path == parts[2]) {
                why = parts[2] + " is named twice";
                return false;
            }
        }
        levels_.push_back({parts[2], hash});
        return true;
    }
    if (hashWord && parts[1] == "end") {
        if (parts.size() != 4 || parts[3] != "updates" || parts[2].size() > 18 ||
            parts[2].find_first_not_of("0123456789") != std::string::npos) {
            why = "malformed end line " + quoted(line) + " (expected \"# end N updates\")";
            return false;
        }
        const int64_t count = std::strtoll(parts[2].c_str(), nullptr, 10);
        if (count != steps_) {
            why = std::string(ended_ ? "a second end line" : "the end line") + " counts " + parts[2] +
                  " updates, the recording holds " + std::to_string(steps_);
            return false;
        }
        ended_ = true;
    }
    return true;
}

bool ScriptReader::next(ScriptStep& step) {
    if (finished_) return false;
    std::string line;
    bool terminated = false;
    while (readLine(line, terminated)) {
        ++lineNumber_;
        if (tooLong_) return fail("longer than " + std::to_string(MAX_SCRIPT_LINE_BYTES) + " bytes: not a script line");
        if (lineNumber_ == 1) recording_ = line.rfind(RECORDING_FIRST_WORDS, 0) == 0;
        std::string why;
        ScriptStep read;
        ScriptLine kind = parseScriptLine(line, read, why);
        const bool badComment = kind == ScriptLine::Skip && recording_ && !readRecordingComment(line, why);
        if (badComment) kind = ScriptLine::Error;
        // Every line the game writes ends with a newline: in a recording it did not finish,
        // a last line without one, or an update that does not read, was cut while it was
        // written (and a number in it may have lost digits). A whole header or end line
        // that is wrong is no cut: it is refused.
        const bool cut = recording_ && !ended_ && kind != ScriptLine::Skip &&
                         (!terminated || (kind == ScriptLine::Error && !badComment && atEnd()));
        if (cut) {
            warning_ = "ends early (no end line: the game that wrote it was stopped before its end); "
                       "its last line, " + std::to_string(lineNumber_) + ", is cut short and left out; ";
            break;
        }
        switch (kind) {
        case ScriptLine::Skip:
            continue;
        case ScriptLine::Error:
            return fail(why);
        case ScriptLine::Step:
            if (ended_) return fail("an update after the end line");
            ++steps_;
            step = read;
            return true;
        }
    }
    finished_ = true;
    if (std::ferror(in_)) {
        error_ = "read error after line " + std::to_string(lineNumber_) + ": " + std::strerror(errno);
        return false;
    }
    if (recording_ && !ended_) {
        if (warning_.empty()) warning_ = "ends early (no end line: the game that wrote it was stopped before its end); ";
        warning_ += "played as far as it goes, " + std::to_string(steps_) + " updates";
    }
    return false;
}
