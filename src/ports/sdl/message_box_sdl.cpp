// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of a message box on SDL, with the icon its style asks for.
#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/message_box.h"

namespace {

Uint32 boxFlags(unsigned style) {
    switch (style & 0xF0) {
    case BOX_ICON_STOP: return SDL_MESSAGEBOX_ERROR;
    case BOX_ICON_EXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    case BOX_ICON_INFORMATION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

char childrenFile[64];  // where the system lists this thread's child processes

// SDL's handlers only ask the main loop to end, which does not run while a box waits; and
// SDL shows the box from a child process of its own. A terminate or an interrupt during the
// box ends that child, so that no box outlives the game, then the game itself, by the signal.
// Only calls that are safe in a signal handler.
void endDuringBox(int signalNumber) {
    const int fd = ::open(childrenFile, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char list[256];
        const ssize_t got = ::read(fd, list, sizeof list);
        ::close(fd);
        long pid = 0;
        for (ssize_t i = 0; i <= got; ++i) {
            if (i < got && list[i] >= '0' && list[i] <= '9') {
                pid = pid * 10 + (list[i] - '0');
            } else {
                if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
                pid = 0;
            }
        }
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// A signal that cannot be caught (SIGKILL), or one whose default ends the game (SIGHUP,
// SIGQUIT, SIGUSR1...), ends it without a word to the box's process: that process is made
// to end with the game instead, from its first moment.
volatile bool boxStarting = false;
pid_t boxOwner = 0;

void endWithTheGame() {
    if (!boxStarting) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != boxOwner) ::_exit(1);  // the game has already ended
}

}  // namespace

// Where no dialog can be shown, SDL says so and the line on stderr is all there is.
void showDialog(void* owner, const char* text, const char* caption, unsigned style) {
    std::snprintf(childrenFile, sizeof childrenFile, "/proc/self/task/%d/children", static_cast<int>(::gettid()));
    void (*const previousTerm)(int) = std::signal(SIGTERM, endDuringBox);
    void (*const previousInt)(int) = std::signal(SIGINT, endDuringBox);
    static const bool watched = ::pthread_atfork(nullptr, nullptr, endWithTheGame) == 0;
    boxOwner = ::getpid();
    boxStarting = watched;
    SDL_ShowSimpleMessageBox(boxFlags(style), caption, text, static_cast<SDL_Window*>(owner));
    boxStarting = false;
    if (previousTerm != SIG_ERR) std::signal(SIGTERM, previousTerm);
    if (previousInt != SIG_ERR) std::signal(SIGINT, previousInt);
}
