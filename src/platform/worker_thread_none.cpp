// SPDX-License-Identifier: GPL-3.0-or-later
// No second thread (the browser's page, the headless tests): the work is done where it is asked for.
#include "platform/worker_thread.h"

bool startWorkerThread(void (*)()) { return false; }
void lockWorkerState() {}
void unlockWorkerState() {}
void waitWorkerState(uint32_t) {}
void wakeWorkerState() {}
