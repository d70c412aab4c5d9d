// The script reader on any bytes. Every step it reads must be written back by the writer as a
// line that reads as the same step, and an error message must stay short and printable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "replay/script.h"

namespace {

void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", what, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ScriptReader reader(in);
    ScriptStep step;
    while (reader.next(step)) {
        const std::string line = formatScriptLine(step);
        ScriptStep back;
        std::string error;
        if (parseScriptLine(line, back, error) != ScriptLine::Step) fail("written line not read back", line);
        if (std::memcmp(&back.dt, &step.dt, sizeof step.dt) != 0 || back.keys != step.keys)
            fail("written line reads as another step", line);
    }
    const std::string& error = reader.error();
    // The line number, 60 quoted bytes escaped four to one, and the fixed words around them.
    if (error.size() > 400) fail("error message too long", error.substr(0, 400));
    for (unsigned char c : error)
        if (c < 0x20 || c >= 0x7f) fail("raw byte in the error message", error);
    return 0;
}
