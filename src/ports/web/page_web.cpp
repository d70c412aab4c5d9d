// SPDX-License-Identifier: GPL-3.0-or-later
// The page's hooks (web/page.js sets them on Module before the program loads).
#include <emscripten.h>
#include <emscripten/html5.h>

#include "ports/web/web_page.h"

EM_JS(void, pageOptionsRead, (bool playable), {
    if (Module.onOptionsRead) Module.onOptionsRead(!!playable);
});

EM_JS(void, pageFirstFrame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, pageMessage, (const char* caption, const char* text), {
    if (Module.onMessage) Module.onMessage(UTF8ToString(caption), UTF8ToString(text));
});

EM_JS(void, pageTitle, (const char* text), {
    if (Module.onTitle) {
        Module.onTitle(UTF8ToString(text));
    } else {
        document.title = UTF8ToString(text);
    }
});

// A copy of the bytes: the game's memory may grow, or go with its instance, after this.
EM_JS(void, pageRecording, (const char* bytes, int length), {
    if (Module.onRecording) Module.onRecording(HEAPU8.slice(bytes, bytes + length));
});

namespace {

EM_JS(void, tellGameEnded, (int exitCode), {
    if (Module.onGameEnded) Module.onGameEnded(exitCode);
});

}  // namespace

// The page may start another game in the same page: this one leaves no handler behind.
void pageGameEnded(int exitCode) {
    emscripten_html5_remove_all_event_listeners();
    tellGameEnded(exitCode);
}
