// The page's hooks (web/index.html sets them on Module before the program loads).
#include <emscripten.h>

#include "platform/web/web_page.h"

EM_JS(void, pageOptionsRead, (bool playable), {
    if (Module.onOptionsRead) Module.onOptionsRead(!!playable);
});

EM_JS(void, pageFirstFrame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, pageGameEnded, (int exitCode), {
    if (Module.onGameEnded) Module.onGameEnded(exitCode);
});

EM_JS(void, pageMessage, (const char* caption, const char* text), {
    if (Module.onMessage) Module.onMessage(UTF8ToString(caption), UTF8ToString(text));
});
