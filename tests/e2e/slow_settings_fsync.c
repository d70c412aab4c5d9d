// SPDX-License-Identifier: GPL-3.0-or-later
/* Preloaded into the game by locked_settings.py: a flush of the settings file (a file whose
   name holds "trovenza.conf") takes TROVENZA_SLOW_FSYNC_MS milliseconds, as on a slow or
   network disk. Every other file is flushed as it would be. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef int (*Fsync)(int);

int fsync(int fd) {
    static Fsync real = NULL;
    if (real == NULL) real = (Fsync)dlsym(RTLD_NEXT, "fsync");
    const char* text = getenv("TROVENZA_SLOW_FSYNC_MS");
    char link[64];
    char name[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, name, sizeof name - 1);
    if (text != NULL && length > 0) {
        name[length] = '\0';
        if (strstr(name, "trovenza.conf") != NULL) {
            const long long ms = atoll(text);
            struct timespec wait = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
            while (nanosleep(&wait, &wait) != 0) {
            }
        }
    }
    return real(fd);
}
