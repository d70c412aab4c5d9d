// SPDX-License-Identifier: GPL-3.0-or-later
// The worker thread on Windows: the system's own thread, slim lock and condition variable
// (the cross compiler's C++ library has no std::thread).
#include <windows.h>

#include "platform/worker_thread.h"

namespace {

SRWLOCK lock = SRWLOCK_INIT;
CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;

DWORD WINAPI runWork(void* run) {
    reinterpret_cast<void (*)()>(run)();
    return 0;
}

}  // namespace

bool startWorkerThread(void (*run)()) {
    HANDLE thread = CreateThread(nullptr, 0, runWork, reinterpret_cast<void*>(run), 0, nullptr);
    if (thread == nullptr) return false;
    CloseHandle(thread);  // it runs on; nothing waits for it
    return true;
}

void lockWorkerState() { AcquireSRWLockExclusive(&lock); }
void unlockWorkerState() { ReleaseSRWLockExclusive(&lock); }
void waitWorkerState(uint32_t waitMs) { SleepConditionVariableSRW(&changed, &lock, waitMs, 0); }
void wakeWorkerState() { WakeAllConditionVariable(&changed); }
