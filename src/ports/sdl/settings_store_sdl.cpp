// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on Linux and other desktops: $XDG_CONFIG_HOME/trovenza/trovenza.conf,
// ~/.config/trovenza/trovenza.conf when that variable is unset (or not an absolute path).
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "files/data_file.h"
#include "files/output_file.h"
#include "files/settings_text.h"
#include "platform/settings_store.h"

namespace {

// Empty when neither variable gives a place.
std::string configFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/trovenza";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/trovenza";
    return {};
}

// Each missing folder on the way, private to the user as configuration folders are.
bool makeFolders(const std::string& folder, std::string& reason) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

SettingsLoad readSettingsFile(const std::string& path, std::string& text, std::string& reason) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 && errno == ENOENT) return SettingsLoad::Missing;
    std::vector<unsigned char> bytes;
    const char* why = nullptr;
    if (!readDataFile(path.c_str(), bytes, MAX_SETTINGS_BYTES, &why)) {
        reason = why != nullptr ? why : "cannot be read";
        return SettingsLoad::Failed;
    }
    text.assign(bytes.begin(), bytes.end());
    return SettingsLoad::Loaded;
}

// Tries again every few milliseconds until the deadline: where no timer can cut a wait short.
// True with the lock.
bool pollForLock(int fd, std::chrono::steady_clock::time_point until, bool& heldElsewhere) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;  // no locks here: made without it
        if (std::chrono::steady_clock::now() >= until) {
            heldElsewhere = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

#ifdef SIGEV_THREAD_ID
// A wait for the lock cut short: a timer of the waiting thread's own sends it this signal,
// whose handler does nothing, and the blocked flock returns EINTR.
int lockTimeoutSignal() { return SIGRTMIN + 4; }
void cutLockWaitShort(int) {}

// Waits in the kernel as the other games' waits do, so that each gets the lock in its turn
// when it is let go (a game that only tried now and then could be passed over for ever by
// another one that writes again and again). True with the lock.
bool waitForLock(int fd, bool& heldElsewhere) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(SETTINGS_LOCK_WAIT_MS);
    const int signal = lockTimeoutSignal();
    struct sigaction quiet = {};
    quiet.sa_handler = cutLockWaitShort;  // and no SA_RESTART: the wait returns
    sigemptyset(&quiet.sa_mask);
    struct sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal;
    event._sigev_un._tid = gettid();
    timer_t timer;
    if (sigaction(signal, &quiet, nullptr) != 0 || timer_create(CLOCK_MONOTONIC, &event, &timer) != 0)
        return pollForLock(fd, until, heldElsewhere);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigset_t before;
    pthread_sigmask(SIG_UNBLOCK, &only, &before);
    // At the deadline, and every 10 ms after it: a signal that came just before the wait
    // began is followed by another.
    struct itimerspec deadline = {};
    deadline.it_value.tv_sec = SETTINGS_LOCK_WAIT_MS / 1000;
    deadline.it_value.tv_nsec = static_cast<long>(SETTINGS_LOCK_WAIT_MS % 1000) * 1000000L;
    deadline.it_interval.tv_nsec = 10 * 1000000L;
    timer_settime(timer, 0, &deadline, nullptr);
    bool taken = false;
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0) {
            taken = true;
            break;
        }
        if (errno != EINTR) break;  // no locks here after all: made without it
        if (std::chrono::steady_clock::now() >= until) {
            heldElsewhere = true;
            break;
        }
    }
    timer_delete(timer);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return taken;
}
#else
bool waitForLock(int fd, bool& heldElsewhere) {
    return pollForLock(fd, std::chrono::steady_clock::now() + std::chrono::milliseconds(SETTINGS_LOCK_WAIT_MS),
                       heldElsewhere);
}
#endif

}  // namespace

// Held on the settings' folder, not the file: the file is replaced by each write. Tried
// without waiting, then waited for SETTINGS_LOCK_WAIT_MS at most: a program that keeps it
// longer (stopped, or stuck on a slow disk) makes this change give up rather than wait for
// it. On a file system without locks the change is made without it.
SettingsLock::SettingsLock() {
    const std::string folder = configFolder();
    if (folder.empty()) {
        problem_ = "neither XDG_CONFIG_HOME nor HOME is set";
        return;
    }
    if (!makeFolders(folder, problem_)) return;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    handle_ = fd;
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    if (errno == EWOULDBLOCK || errno == EINTR) waitForLock(fd, heldElsewhere_);
}

SettingsLock::~SettingsLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // and with it the lock
}

SettingsLoad loadSettings(std::string& text, std::string& where, std::string& reason) {
    const std::string folder = configFolder();
    where = folder.empty() ? "(no HOME)" : folder + "/trovenza.conf";
    if (folder.empty()) return SettingsLoad::Missing;
    return readSettingsFile(where, text, reason);
}

SettingsLoad readKeptSettings(std::string& text, std::string& reason) {
    return readSettingsFile(configFolder() + "/trovenza.conf", text, reason);
}

bool writeKeptSettings(const std::string& text, std::string& reason) {
    return writeFileReplacing(configFolder() + "/trovenza.conf", text, reason);
}
