// The program's entry on SDL platforms: the game itself is shared by every platform.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "platform/sdl/sdl_backend.h"
#include "shell/main_loop.h"

int main(int, char**) {
    SDL_SetMainReady();
    openAudio();  // now rather than at the first shot
    const int exitCode = runGame();
    SDL_Quit();
    return exitCode;
}
