// SPDX-License-Identifier: GPL-3.0-or-later
// The script reader on any bytes. Every step it reads must be written back by the writer as a
// line that reads as the same step, every level file a recording's header names must be one
// of the game's own, and an error or a warning must stay short and printable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/level.h"
#include "game/world.h"
#include "replay/script.h"

namespace {

void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", what, text.c_str());
    std::abort();
}

// The line number, 60 quoted bytes escaped four to one, and the fixed words around them.
void checkMessage(const char* what, const std::string& message) {
    if (message.size() > 400) fail(what, message.substr(0, 400));
    for (unsigned char c : message)
        if (c < 0x20 || c >= 0x7f) fail(what, message);
}

bool isLevelFile(const std::string& path) {
    for (int level = 1; level <= LAST_LEVEL; ++level)
        if (path == levelFileName(level)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader reads files: the bytes are handed to it as one.
    std::FILE* in = std::tmpfile();
    if (in == nullptr || std::fwrite(data, 1, size, in) != size) std::abort();
    std::rewind(in);
    ScriptReader reader(in);
    ScriptStep step;
    int64_t steps = 0;
    while (reader.next(step)) {
        ++steps;
        const std::string line = formatScriptLine(step);
        ScriptStep back;
        std::string error;
        if (parseScriptLine(line, back, error) != ScriptLine::Step) fail("written line not read back", line);
        if (std::memcmp(&back.dt, &step.dt, sizeof step.dt) != 0 || back.keys != step.keys)
            fail("written line reads as another step", line);
    }
    std::fclose(in);
    if (reader.steps() != steps) fail("steps miscounted", std::to_string(reader.steps()));
    for (const LevelHash& level : reader.levels())
        if (!isLevelFile(level.path) || level.sha256.size() != 64) fail("level line taken", level.path);
    checkMessage("bad error message", reader.error());
    checkMessage("bad warning", reader.warning());
    if (!reader.error().empty() && !reader.warning().empty()) fail("both an error and a warning", reader.error());
    return 0;
}
