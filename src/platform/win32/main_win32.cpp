// The program's entry on Windows: the game itself is shared by every platform.
#include <windows.h>

#include <cstdlib>

#include "shell/main_loop.h"
#include "shell/options.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The C runtime has already split the command line into words.
    int exitCode = 0;
    if (!readCommandLine(__argc, __argv, exitCode)) return exitCode;
    return runGame();
}
