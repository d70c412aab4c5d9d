// The program's entry on Windows: the game itself is shared by every platform.
#include <windows.h>

#include "shell/main_loop.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return runGame(); }
