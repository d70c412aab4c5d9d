// The program's entry on Windows: the game itself is shared by every platform.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/gl_window.h"
#include "shell/main_loop.h"
#include "shell/options.h"

// Nothing thrown ends the program by an abort: it is one line and a failed run.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        // The C runtime has already split the command line into words.
        int exitCode = 0;
        if (!readCommandLine(__argc, __argv, exitCode)) return exitCode;
        return runGame();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trovenza: %s\n", error.what());
        return SETUP_FAILED_EXIT_CODE;
    }
}
