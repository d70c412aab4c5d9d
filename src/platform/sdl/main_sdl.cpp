// The program's entry on SDL platforms: the game itself is shared by every platform.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "platform/font.h"
#include "platform/gl_window.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/startup_times.h"

int main(int argc, char** argv) {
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
