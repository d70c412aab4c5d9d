// SPDX-License-Identifier: GPL-3.0-or-later
// With TROVENZA_STARTUP_TIMES=1 in the environment, each step of start-up writes one line to
// stderr, "trovenza: startup STEP SECONDS", the seconds on the monotonic clock (on Linux
// CLOCK_MONOTONIC, the clock a benchmark reads when it starts the program). Without the
// variable nothing is written.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>

inline void noteStartupTime(const char* step) {
    static const bool wanted = [] {
        const char* value = std::getenv("TROVENZA_STARTUP_TIMES");
        return value != nullptr && value[0] == '1';
    }();
    if (!wanted) return;
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const double seconds = std::chrono::duration<double>(since).count();
    std::fprintf(stderr, "trovenza: startup %s %.6f\n", step, seconds);
}
