// SPDX-License-Identifier: GPL-3.0-or-later
// One thread besides the frames', for work that may wait on the disk or on another program
// (the settings' writes), so that the frames never wait for it. Where a platform runs no
// second thread (the browser's page, the headless tests), startWorkerThread says so and the
// caller does the work where it stands.
#pragma once

#include <cstdint>

// Starts run on a thread of its own, once, which lives to the end of the process: it is never
// joined, and a process that ends ends it wherever it stands. False where there is none.
bool startWorkerThread(void (*run)());

// The one lock over what the worker and the frames share, and a wait for a change to it.
void lockWorkerState();
void unlockWorkerState();
// With the lock held: gives it up until wakeWorkerState is called or waitMs have passed,
// then takes it again. It may also return early: the caller looks again at what it waits for.
void waitWorkerState(uint32_t waitMs);
void wakeWorkerState();
