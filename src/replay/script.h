// The script of a run: one game update per line, the time step in milliseconds and the
// keys held during it ("16.5 LEFT SPACE"). The simulator reads it; recorded play writes it.
#pragma once

#include <cstdint>
#include <istream>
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

// Reads a script line by line, keeping count of the line numbers for messages.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in) : in_(in) {}
    // true with the next step; false at the end or at an error (then error() is set).
    bool next(ScriptStep& step);
    const std::string& error() const { return error_; }
    int64_t lineNumber() const { return lineNumber_; }

private:
    std::istream& in_;
    std::string error_;
    int64_t lineNumber_ = 0;  // a script fed from a pipe can run past 2^31 lines
};
