// SPDX-License-Identifier: GPL-3.0-or-later
// X errors on SDL's X11 driver. When another client destroys the game's window (xdotool
// windowclose, a window manager gone wrong), every later request on it fails. SDL's own
// error handler then tries to give the display its mode back from inside Xlib's error
// callback, which waits for a reply that the interrupted call is itself waiting for: the game
// hangs, ignores Escape and SIGTERM, and outlives its X server. This handler only notes the
// error; the message pump then releases the window and ends the process with exit code 1.
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "platform/gl_window.h"
#include "ports/sdl/sdl_backend.h"

namespace {

constexpr int WINDOW_LOST_EXIT_CODE = 1;

volatile sig_atomic_t windowLost = 0;

void say(const char* text) {
    // No stdio: the error callback can interrupt a stdio call of the game's own.
    const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// If ending the run properly hangs as well, it ends anyway.
void endNow(int) {
    say("trovenza: the window could not be released in time; ending now\n");
    _exit(WINDOW_LOST_EXIT_CODE);
}

// Inside Xlib's callback no X request may be made, so the error is only noted here.
int noteError(Display*, XErrorEvent* error) {
    if (windowLost) return 0;  // what follows a lost window fails too, and says nothing new
    windowLost = 1;
    char text[200];
    std::snprintf(text, sizeof text,
                  "trovenza: the window is gone (X error %u on request %u.%u, resource 0x%lx): "
                  "ending the game\n",
                  static_cast<unsigned>(error->error_code), static_cast<unsigned>(error->request_code),
                  static_cast<unsigned>(error->minor_code), error->resourceid);
    say(text);
    signal(SIGALRM, endNow);
    alarm(1);
    return 0;
}

// The connection to the X server is lost: nothing of the window can be released any more.
int connectionLost(Display*) {
    say("trovenza: the connection to the X server was lost\n");
    _exit(WINDOW_LOST_EXIT_CODE);
}

}  // namespace

// Installed once before video starts, so that SDL keeps it as the handler to restore when video
// stops (the errors of releasing a lost window arrive only then), and once after, over SDL's.
void watchX11Errors() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") != 0) return;
    XSetErrorHandler(noteError);
    XSetIOErrorHandler(connectionLost);
}

void endIfWindowLost() {
    if (!windowLost) return;
    // With X errors now ignored, kill gives the display its mode back and stops video. What
    // an ordinary exit would release besides (audio, the input snapshot) holds nothing that
    // outlives the process, and on a busy machine it can take a second: end here.
    if (g_window != nullptr && g_window->window != nullptr) g_window->kill();
    std::fflush(nullptr);
    _exit(WINDOW_LOST_EXIT_CODE);
}
