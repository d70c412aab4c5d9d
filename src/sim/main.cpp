// trovenza-sim [--no-levels] SCRIPT: runs the game's rules headless, one update per script
// line, and prints the world after each update as one line of JSON.
#include <getopt.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "input/input_devices.h"
#include "input/key_codes.h"
#include "platform/null/sound_recorder.h"
#include "replay/world_json.h"
#include "sim/sim_core.h"

namespace {

const char* const USAGE =
    "usage: trovenza-sim [--no-levels] SCRIPT   (a file, or - for standard input)\n"
    "  Run it in the folder that holds the game's Niveles/.\n"
    "  --no-levels   run without Niveles/: every level file is missing, so every alien keeps\n"
    "                its type from program start (0)\n";

// Opens the script, or says why it cannot be read. A folder opens for reading on some
// systems and then reads as empty, which would pass for a script of no steps.
bool openScript(const std::string& path, std::ifstream& file) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        std::fprintf(stderr, "trovenza-sim: cannot open script \"%s\": %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "trovenza-sim: cannot open script \"%s\": it is a folder\n", path.c_str());
        return false;
    }
    file.open(path);
    if (!file) {
        std::fprintf(stderr, "trovenza-sim: cannot open script \"%s\": %s\n", path.c_str(),
                     errno != 0 ? std::strerror(errno) : "not readable");
        return false;
    }
    return true;
}

bool levelsFolderHere() {
    struct stat info;
    return stat("Niveles", &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    bool withoutLevels = false;
    const option longOptions[] = {
        {"no-levels", no_argument, nullptr, 'n'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    int choice;
    while ((choice = getopt_long(argc, argv, "+h", longOptions, nullptr)) != -1) {
        if (choice == 'n') {
            withoutLevels = true;
        } else if (choice == 'h') {
            std::fputs(USAGE, stdout);
            return 0;
        } else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    if (argc - optind != 1) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string path = argv[optind];
    // Without the level files every alien would silently be of type 0.
    if (!withoutLevels && !levelsFolderHere()) {
        std::fprintf(stderr,
                     "trovenza-sim: no Niveles/ folder here: run it where the game's data is "
                     "(such as build/), or give --no-levels\n");
        return 2;
    }
    std::ifstream file;
    if (path != "-" && !openScript(path, file)) return 2;
    std::istream& in = (path == "-") ? std::cin : file;
    const char* scriptName = path == "-" ? "standard input" : path.c_str();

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
        std::fprintf(stderr, "trovenza-sim: %s: %s\n", scriptName, reader.error().c_str());
        return 2;
    }
    if (in.bad()) {
        std::fprintf(stderr, "trovenza-sim: %s: read error after line %lld\n", scriptName,
                     static_cast<long long>(reader.lineNumber()));
        return 2;
    }
    return 0;
}
