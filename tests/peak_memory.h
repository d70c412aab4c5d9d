// SPDX-License-Identifier: GPL-3.0-or-later
// Runs work in a child process, which has only that to do, and returns how far the child's
// resident memory rose above what it had at its start, at its peak, in kilobytes; -1 when the
// child did not end normally.
//
// A child starts with its parent's pages resident (however many tests ran in the parent
// before, and the sanitizer's store of freed memory), and the peak of every child is the
// largest any child of the process reached: the child sets its peak back to what is resident
// at its start and counts only the rise.
#pragma once

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// A line "Vm...:  N kB" of /proc/self/status; -1 when there is none.
inline long statusKilobytes(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long kilobytes = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%ld", &kilobytes);
            break;
        }
    }
    std::fclose(status);
    return kilobytes;
}

template <typename Work>
long childPeakKilobytes(Work work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == -1) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return -1;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        // "5" sets the peak back to what is resident now (Linux 4.0 and later).
        const int clearRefs = open("/proc/self/clear_refs", O_WRONLY);
        const bool peakReset = clearRefs != -1 && write(clearRefs, "5", 1) == 1;
        if (clearRefs != -1) close(clearRefs);
        const long atStart = peakReset ? statusKilobytes("VmRSS") : 0;
        work();
        const long rise = statusKilobytes("VmHWM") - atStart;
        const bool told = atStart >= 0 && write(pipeEnds[1], &rise, sizeof rise) == sizeof rise;
        _exit(told ? 0 : 1);
    }
    close(pipeEnds[1]);
    long rise = -1;
    if (read(pipeEnds[0], &rise, sizeof rise) != sizeof rise) rise = -1;
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return rise;
}
