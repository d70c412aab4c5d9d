// The program's entry on SDL platforms: the game itself is shared by every platform.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "platform/sdl/sdl_backend.h"
#include "shell/gl_window.h"
#include "shell/main_loop.h"
#include "shell/options.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    if (!readCommandLine(argc, argv, exitCode)) return exitCode;  // before any window or device
    SDL_SetMainReady();
    if (!openVideo()) {
        SDL_Quit();
        return SETUP_FAILED_EXIT_CODE;  // no display: nothing to run on
    }
    openAudio();  // now rather than at the first shot
    exitCode = runGame();
    SDL_Quit();
    return exitCode;
}
