// SPDX-License-Identifier: GPL-3.0-or-later
// trovenza-sim [--no-levels] SCRIPT: runs the game's rules headless, one update per script
// line, and prints the world after each update as one line of JSON.
#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "files/data_file.h"
#include "input/input_devices.h"
#include "input/key_codes.h"
#include "ports/null/sound_recorder.h"
#include "replay/script.h"
#include "replay/world_json.h"
#include "sim/sim_core.h"

namespace {

const char* const USAGE =
    "usage: trovenza-sim [--no-levels] SCRIPT   (a file, or - for standard input)\n"
    "  Run it in the folder that holds the game's Niveles/.\n"
    "  --no-levels   run without Niveles/: every level file is missing, so every alien keeps\n"
    "                its type from program start (0)\n";

constexpr int USAGE_STATUS = 2;        // a bad command line or a script that cannot be run
constexpr int WRITE_FAILED_STATUS = 1;  // the worlds could not all be written

bool levelsFolderHere() {
    std::error_code error;
    return std::filesystem::is_directory("Niveles", error);
}

// Every world reaches standard output, or the run stops: a full disk or a closed output is a
// failure, said so, never an exit 0 with the worlds lost.
bool put(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

int writeFailed() {
    std::fprintf(stderr, "trovenza-sim: cannot write the worlds to standard output: %s\n",
                 errno != 0 ? std::strerror(errno) : "write error");
    return WRITE_FAILED_STATUS;
}

int simulate(int argc, char** argv) {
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
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : writeFailed();
        } else {
            std::fputs(USAGE, stderr);
            return USAGE_STATUS;
        }
    }
    if (argc - optind != 1) {
        std::fputs(USAGE, stderr);
        return USAGE_STATUS;
    }
    const std::string path = argv[optind];
    // Without the level files every alien would silently be of type 0.
    if (!withoutLevels && !levelsFolderHere()) {
        std::fprintf(stderr,
                     "trovenza-sim: no Niveles/ folder here: run it where the game's data is "
                     "(such as build/), or give --no-levels\n");
        return USAGE_STATUS;
    }
    // A named script is a regular file, as the game's data files are: a FIFO, a device or a
    // folder would block, never end, or read as nothing. Standard input is taken as it comes.
    std::FILE* in = stdin;
    if (path != "-") {
        const char* why = nullptr;
        in = openDataFile(path.c_str(), "rb", &why);
        if (in == nullptr) {
            std::fprintf(stderr, "trovenza-sim: cannot open script \"%s\": %s\n", path.c_str(), why);
            return USAGE_STATUS;
        }
    }
    const char* scriptName = path == "-" ? "standard input" : path.c_str();

    simStart();
    std::string out;
    appendWorldJson(out, 0, 0.0f, {});
    bool written = put(out);

    ScriptReader reader(in);
    ScriptStep step;
    long update = 0;
    while (written && reader.next(step)) {
        recordedSounds().clear();
        const float dt = simUpdate(step);
        out.clear();
        appendWorldJson(out, ++update, dt, recordedSounds());
        written = put(out);
        if (g_input.keyDown(DIK_ESCAPE)) break;  // the game ends after this update
    }
    written = written && std::fflush(stdout) == 0 && !std::ferror(stdout) && std::fclose(stdout) == 0;
    if (!written) return writeFailed();
    if (in != stdin) std::fclose(in);
    if (!reader.error().empty()) {
        std::fprintf(stderr, "trovenza-sim: %s: %s\n", scriptName, reader.error().c_str());
        return USAGE_STATUS;
    }
    if (!reader.warning().empty())
        std::fprintf(stderr, "trovenza-sim: warning: %s %s\n", scriptName, reader.warning().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return simulate(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trovenza-sim: %s\n", error.what());
        return WRITE_FAILED_STATUS;
    }
}
