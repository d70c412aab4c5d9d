// The platform services the shell and the picture use, besides the window, the input
// devices, the message box and the sound, which have headers of their own.
#pragma once

#include <cstdint>

// Milliseconds since some fixed moment, as unsigned 32-bit counts that wrap around.
uint32_t tickCount();  // the system tick count: start of the run, intro, title
uint32_t timerTime();  // the multimedia timer: the game's time step
