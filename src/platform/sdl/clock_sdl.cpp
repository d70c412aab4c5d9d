// Both clocks are SDL's millisecond count since start-up, in 32 bits: they wrap after
// 49.7 days, and every difference the game takes of them is taken modulo 2^32.
#include <SDL.h>

#include "platform/platform.h"

uint32_t tickCount() { return SDL_GetTicks(); }
uint32_t timerTime() { return SDL_GetTicks(); }
