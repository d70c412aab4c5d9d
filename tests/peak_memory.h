// SPDX-License-Identifier: GPL-3.0-or-later
// Runs work in a child process, which has only that to do, and returns the child's peak
// resident memory in kilobytes; -1 when the child did not end normally.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

template <typename Work>
long childPeakKilobytes(Work work) {
    const pid_t child = fork();
    if (child == -1) return -1;
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}
