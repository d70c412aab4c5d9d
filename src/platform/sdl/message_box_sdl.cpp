// A message box waits for OK. Its text always goes to stderr too, as one line; with
// TROVENZA_NO_DIALOGS=1 (automated runs) or where no dialog can be shown, only there.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/message_box.h"

static Uint32 boxFlags(unsigned style) {
    switch (style & 0xF0) {
    case BOX_ICON_STOP: return SDL_MESSAGEBOX_ERROR;
    case BOX_ICON_EXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    case BOX_ICON_INFORMATION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

void showMessageBox(void* owner, const char* text, const char* caption, unsigned style) {
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "";
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);

    const char* noDialogs = std::getenv("TROVENZA_NO_DIALOGS");
    if (noDialogs != nullptr && std::strcmp(noDialogs, "1") == 0) return;
    SDL_ShowSimpleMessageBox(boxFlags(style), caption, text, static_cast<SDL_Window*>(owner));
}
