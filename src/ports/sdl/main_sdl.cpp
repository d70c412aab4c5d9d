// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry on SDL platforms: the game itself is shared by every platform.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <exception>

#include "platform/font.h"
#include "platform/gl_window.h"
#include "ports/sdl/sdl_backend.h"
#include "shell/entry.h"
#include "shell/options.h"
#include "shell/startup_times.h"

namespace {

int play(int argc, char** argv) {
    noteStartupTime("main");
    int exitCode = 0;
    if (!readCommandLine(argc, argv, exitCode)) return exitCode;  // before any window or device
    SDL_SetMainReady();
    startFindingFont();  // while video, sound and the window start
    if (!openVideo()) {
        SDL_Quit();
        return SETUP_FAILED_EXIT_CODE;  // no display: nothing to run on
    }
    noteStartupTime("video");
    openAudio();  // now rather than at the first shot
    noteStartupTime("audio");
    exitCode = runGame();
    SDL_Quit();
    return exitCode;
}

}  // namespace

// Nothing thrown ends the program by an abort: it is one line and a failed run.
int main(int argc, char** argv) {
    try {
        return play(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trovenza: %s\n", error.what());
        return SETUP_FAILED_EXIT_CODE;
    }
}
