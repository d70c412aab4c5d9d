// SPDX-License-Identifier: GPL-3.0-or-later
/* Preloaded into the game by e2e_endurance.py: the boot-time clock, which the game's tick
   count and timer read, runs ahead by TROVENZA_BOOTTIME_SHIFT_MS milliseconds, so that the
   32-bit tick count wraps a few seconds into a run instead of after 49.7 days of uptime.
   Every other clock is left as it is. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

typedef int (*ClockGettime)(clockid_t, struct timespec*);

static ClockGettime real = NULL;
static long long shiftMs = 0;

/* Before the game's main and its threads. */
__attribute__((constructor)) static void readShift(void) {
    real = (ClockGettime)dlsym(RTLD_NEXT, "clock_gettime");
    const char* text = getenv("TROVENZA_BOOTTIME_SHIFT_MS");
    shiftMs = text != NULL ? atoll(text) : 0;
}

int clock_gettime(clockid_t clock, struct timespec* now) {
    if (real == NULL) real = (ClockGettime)dlsym(RTLD_NEXT, "clock_gettime");
    const int result = real(clock, now);
    if (result == 0 && clock == CLOCK_BOOTTIME && shiftMs > 0) {
        long long ns = now->tv_nsec + (shiftMs % 1000) * 1000000LL;
        now->tv_sec += (time_t)(shiftMs / 1000 + ns / 1000000000LL);
        now->tv_nsec = (long)(ns % 1000000000LL);
    }
    return result;
}
