// SPDX-License-Identifier: GPL-3.0-or-later
// The script of a run: one game update per line, the time step in milliseconds and the
// keys held during it ("16.5 LEFT SPACE"). The simulator reads it; recorded play writes it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct ScriptStep {
    float dt = 0.0f;             // as written, before the game's clamp
    std::vector<int32_t> keys;   // key codes, in the order written
};

// The key names a script may use and their key codes.
int32_t scriptKeyCode(const std::string& name);  // -1 for an unknown name
const char* scriptKeyName(int32_t code);         // nullptr for a key scripts cannot name

enum class ScriptLine { Step, Skip, Error };

// Reads one line. Blank lines and lines starting with # are skipped. On an error, `error`
// says what is wrong (without the line number), quoting at most 60 bytes of the bad word.
ScriptLine parseScriptLine(const std::string& line, ScriptStep& step, std::string& error);

// Writes one step as a line that parseScriptLine reads back to the same step (no newline).
std::string formatScriptLine(const ScriptStep& step);
// The same line added to the end of line, which keeps its memory from one step to the next.
void appendScriptLine(std::string& line, const ScriptStep& step);

// The lines the game writes around the updates of a recording: the first line names the
// program, one line pins each level file by its SHA-256, and the last one, written when the
// game stops, counts the updates. A script that does not begin like a recording is a plain
// script: its comments are only comments.
constexpr const char* RECORDING_FIRST_WORDS = "# Trovenza ";  // then the version
constexpr const char* LEVEL_LINE_WORDS = "# level ";         // "# level PATH sha256 HASH"
std::string endLine(int64_t updates);                        // "# end 1234 updates"

struct LevelHash {
    std::string path;    // one of the game's level files, as levelFileName names it
    std::string sha256;  // 64 lowercase hex digits
};

// No line of a script is longer: the longest step is under a hundred bytes, and a reader fed
// a stream with no newline keeps no more than this.
constexpr size_t MAX_SCRIPT_LINE_BYTES = 4096;

// Reads a script line by line from a file (or a pipe), keeping count of the line numbers for
// messages and holding one line at a time. A complete last line without a newline is read.
// In a recording that has no end line (the game was killed, or crashed) the updates are read
// as far as they go and warning() says so; its last line, when it has no newline or does not
// read, was cut while it was written and is left out.
class ScriptReader {
public:
    ScriptReader() = default;
    explicit ScriptReader(std::FILE* in) : in_(in) {}
    // true with the next step; false at the end or at an error (then error() is set).
    bool next(ScriptStep& step);
    const std::string& error() const { return error_; }
    // At the end of a recording without its end line: what was played, in words (no name).
    const std::string& warning() const { return warning_; }
    int64_t lineNumber() const { return lineNumber_; }
    int64_t steps() const { return steps_; }
    // The level files a recording names, each once, in the order named.
    const std::vector<LevelHash>& levels() const { return levels_; }

private:
    bool readLine(std::string& line, bool& terminated);
    bool atEnd();
    bool readRecordingComment(const std::string& line, std::string& why);
    bool fail(const std::string& why);

    std::FILE* in_ = nullptr;
    std::string error_;
    std::string warning_;
    int64_t lineNumber_ = 0;  // a script fed from a pipe can run past 2^31 lines
    int64_t steps_ = 0;
    bool recording_ = false;
    bool ended_ = false;      // the end line has been read
    bool tooLong_ = false;
    bool finished_ = false;
    std::vector<LevelHash> levels_;
};
