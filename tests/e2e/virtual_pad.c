// SPDX-License-Identifier: GPL-3.0-or-later
/* Preloaded into the game by e2e_pad.py: a pad the test holds. Once the game has started
   SDL's joysticks, one virtual game controller is plugged in, and its buttons and axes are
   set from the lines the test appends to the file TROVENZA_VIRTUAL_PAD names:

       a 1          the button SDL calls "a" (the bottom face button) down; "a 0" up
       leftx -32768 the left stick's x, from -32768 to 32767

   with SDL's own names for the controls. The lines are taken where the game already pumps
   its events, one a frame, so that a press and its release always fall in different frames,
   as a player's would. After each, the count of lines taken is written to the file named
   with ".seen" added (0 once the pad is plugged in), for the test to wait on. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*PollEvent)(SDL_Event*);
typedef int (*WaitEventTimeout)(SDL_Event*, int);
typedef void (*SwapWindow)(SDL_Window*);

enum { LINE_MAX_CHARS = 128, REST_SLICE_MS = 10 };

static const char* scriptPath = NULL;
static int script = -1;
static char buffered[LINE_MAX_CHARS];
static size_t bufferedLength = 0;
static int dropping = 0;  // inside a line too long to be one of ours: skipped to its end

static SDL_Joystick* pad = NULL;
static int plugFailed = 0;
static unsigned long framesShown = 0;
static unsigned long frameOfLastLine = 0;
static long linesTaken = 0;

static void* real(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (found == NULL) {
        fprintf(stderr, "virtual pad: no %s to wrap\n", name);
        abort();
    }
    return found;
}

// Written whole under another name and renamed, so the test never reads half a number.
static void tellSeen(void) {
    char path[4096];
    char temporary[4096];
    if (snprintf(path, sizeof path, "%s.seen", scriptPath) >= (int)sizeof path) return;
    if (snprintf(temporary, sizeof temporary, "%s.seen.new", scriptPath) >= (int)sizeof temporary) return;
    FILE* file = fopen(temporary, "w");
    if (file == NULL) return;
    fprintf(file, "%ld\n", linesTaken);
    if (fclose(file) == 0) rename(temporary, path);
}

static void plugIn(void) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    pad = index >= 0 ? SDL_JoystickOpen(index) : NULL;
    script = open(scriptPath, O_RDONLY | O_CLOEXEC);
    if (pad == NULL || script < 0) {
        fprintf(stderr, "virtual pad: not plugged in: %s\n", pad == NULL ? SDL_GetError() : scriptPath);
        plugFailed = 1;
        return;
    }
    frameOfLastLine = framesShown;
    tellSeen();
}

// The next whole line of the script into line (at most LINE_MAX_CHARS with its end), or 0.
static int nextLine(char line[LINE_MAX_CHARS]) {
    for (;;) {
        char* end = memchr(buffered, '\n', bufferedLength);
        if (end != NULL) {
            const size_t length = (size_t)(end - buffered);
            const int whole = !dropping;
            if (whole) {
                memcpy(line, buffered, length);
                line[length] = '\0';
            }
            dropping = 0;
            bufferedLength -= length + 1;
            memmove(buffered, end + 1, bufferedLength);
            if (whole) return 1;
            continue;
        }
        if (bufferedLength == sizeof buffered) {  // no end in sight: not a line of ours
            fprintf(stderr, "virtual pad: a line longer than %d characters skipped\n", LINE_MAX_CHARS - 1);
            dropping = 1;
            bufferedLength = 0;
        }
        const ssize_t got = read(script, buffered + bufferedLength, sizeof buffered - bufferedLength);
        if (got <= 0) return 0;
        bufferedLength += (size_t)got;
    }
}

static void take(const char* line) {
    char name[32];
    long value = 0;
    if (sscanf(line, "%31s %ld", name, &value) != 2) {
        fprintf(stderr, "virtual pad: not a control and a value: '%s'\n", line);
        return;
    }
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name);
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name);
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        SDL_JoystickSetVirtualButton(pad, button, value != 0 ? 1 : 0);
    } else if (axis != SDL_CONTROLLER_AXIS_INVALID) {
        const long clamped = value < -32768 ? -32768 : value > 32767 ? 32767 : value;
        SDL_JoystickSetVirtualAxis(pad, axis, (Sint16)clamped);
    } else {
        fprintf(stderr, "virtual pad: no control '%s'\n", name);
    }
}

// Before SDL looks at its devices: the pad plugged in once the game has started joysticks,
// then a line of the script taken if a frame has been shown since the last.
static void beforePump(void) {
    if (scriptPath == NULL || plugFailed) return;
    if (pad == NULL) {
        if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
        plugIn();
        return;
    }
    if (framesShown == frameOfLastLine) return;
    char line[LINE_MAX_CHARS];
    if (!nextLine(line)) return;
    take(line);
    frameOfLastLine = framesShown;
    ++linesTaken;
    tellSeen();
}

__attribute__((constructor)) static void readScriptPath(void) {
    const char* path = getenv("TROVENZA_VIRTUAL_PAD");
    scriptPath = path != NULL && path[0] != '\0' ? path : NULL;
}

int SDL_PollEvent(SDL_Event* event) {
    static PollEvent realPoll = NULL;
    if (realPoll == NULL) realPoll = (PollEvent)real("SDL_PollEvent");
    beforePump();
    return realPoll(event);
}

// The game rests here (paused, or the options screen open with nothing held) for up to a
// second: waited in slices, so that a line written meanwhile still reaches it at once.
int SDL_WaitEventTimeout(SDL_Event* event, int timeoutMs) {
    static WaitEventTimeout realWait = NULL;
    if (realWait == NULL) realWait = (WaitEventTimeout)real("SDL_WaitEventTimeout");
    if (scriptPath == NULL) return realWait(event, timeoutMs);
    const Uint64 start = SDL_GetTicks64();
    for (;;) {
        beforePump();
        const Uint64 waited = SDL_GetTicks64() - start;
        if (timeoutMs >= 0 && waited >= (Uint64)timeoutMs) return realWait(event, 0);
        const int left = timeoutMs < 0 ? REST_SLICE_MS : timeoutMs - (int)waited;
        const int got = realWait(event, left < REST_SLICE_MS ? left : REST_SLICE_MS);
        if (got != 0) return got;
    }
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static SwapWindow realSwap = NULL;
    if (realSwap == NULL) realSwap = (SwapWindow)real("SDL_GL_SwapWindow");
    realSwap(window);
    ++framesShown;
}
