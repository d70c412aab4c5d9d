// trovenza-sim SCRIPT: runs the game's rules headless, one update per script line, and
// prints the world after each update as one line of JSON.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "input/key_codes.h"
#include "input/input_devices.h"
#include "platform/null/sound_recorder.h"
#include "sim/sim_core.h"
#include "sim/world_json.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trovenza-sim SCRIPT   (a file, or - for standard input)\n");
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream file;
    if (path != "-") {
        file.open(path);
        if (!file) {
            std::fprintf(stderr, "trovenza-sim: cannot open script \"%s\"\n", path.c_str());
            return 2;
        }
    }
    std::istream& in = (path == "-") ? std::cin : file;

    simStart();
    std::string out;
    appendWorldJson(out, 0, 0.0f, {});
    std::fwrite(out.data(), 1, out.size(), stdout);

    ScriptReader reader(in);
    ScriptStep step;
    long update = 0;
    while (reader.next(step)) {
        recordedSounds().clear();
        const float dt = simUpdate(step);
        out.clear();
        appendWorldJson(out, ++update, dt, recordedSounds());
        std::fwrite(out.data(), 1, out.size(), stdout);
        if (g_input.keyDown(DIK_ESCAPE)) break;  // the game ends after this update
    }
    std::fflush(stdout);
    if (!reader.error().empty()) {
        std::fprintf(stderr, "trovenza-sim: %s: %s\n", path == "-" ? "standard input" : path.c_str(),
                     reader.error().c_str());
        return 2;
    }
    return 0;
}
