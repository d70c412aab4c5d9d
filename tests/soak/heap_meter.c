// SPDX-License-Identifier: GPL-3.0-or-later
/* Preloaded into the game by soak.py: a thread of its own writes, ten times a second, the
   bytes the allocator has handed out and not had back (in its heaps and in chunks mapped on
   their own), one "ms bytes" line each, to the file TROVENZA_HEAP_METER names. This is what
   a leak grows. The resident size also grows when freed memory is left in holes the next
   large block does not fit, which the driver's streaming buffers do now and then. */
#define _GNU_SOURCE
#include <malloc.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long monotonicMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

static void* meter(void* file) {
    const struct timespec period = {0, 100 * 1000 * 1000};
    for (;;) {
        const struct mallinfo2 info = mallinfo2();
        fprintf((FILE*)file, "%lld %zu\n", monotonicMs(), info.uordblks + info.hblkhd);
        fflush((FILE*)file);
        nanosleep(&period, NULL);
    }
    return NULL;
}

/* Before the game's main. The file stays open to the end: the thread writes until the exit. */
__attribute__((constructor)) static void startMeter(void) {
    const char* path = getenv("TROVENZA_HEAP_METER");
    if (path == NULL || path[0] == '\0') return;
    FILE* file = fopen(path, "w");
    if (file == NULL) return;
    pthread_t thread;
    if (pthread_create(&thread, NULL, meter, file) == 0) {
        pthread_detach(thread);
    } else {
        fclose(file);
    }
}
