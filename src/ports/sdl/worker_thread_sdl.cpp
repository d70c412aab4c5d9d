// SPDX-License-Identifier: GPL-3.0-or-later
// The worker thread on Linux and other desktops: the standard library's.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/worker_thread.h"

namespace {

// Made once and never destroyed: the worker may still be running while the statics go at exit.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
};
Shared& shared() {
    static Shared* made = new Shared;
    return *made;
}

}  // namespace

bool startWorkerThread(void (*run)()) {
    shared();
    std::thread(run).detach();
    return true;
}

void lockWorkerState() { shared().mutex.lock(); }
void unlockWorkerState() { shared().mutex.unlock(); }

void waitWorkerState(uint32_t waitMs) {
    std::unique_lock<std::mutex> held(shared().mutex, std::adopt_lock);
    shared().changed.wait_for(held, std::chrono::milliseconds(waitMs));
    held.release();  // still held, by the caller
}

void wakeWorkerState() { shared().changed.notify_all(); }
