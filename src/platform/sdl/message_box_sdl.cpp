// The dialog of a message box on SDL, with the icon its style asks for.
#include <SDL.h>

#include "platform/message_box.h"

static Uint32 boxFlags(unsigned style) {
    switch (style & 0xF0) {
    case BOX_ICON_STOP: return SDL_MESSAGEBOX_ERROR;
    case BOX_ICON_EXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    case BOX_ICON_INFORMATION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

// Where no dialog can be shown, SDL says so and the line on stderr is all there is.
void showDialog(void* owner, const char* text, const char* caption, unsigned style) {
    SDL_ShowSimpleMessageBox(boxFlags(style), caption, text, static_cast<SDL_Window*>(owner));
}
