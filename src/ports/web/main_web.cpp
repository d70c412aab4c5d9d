// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry in the browser. main reads the command line, which the page makes from
// its URL's parameters, and tells the page whether there is a game to start; the page calls
// webStart on the player's first click or key press. From then on the browser calls for each
// frame, and the loop runs its passes until one has drawn a frame; the game's own clocks say
// what each frame shows, as on the desktop.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "platform/gl_window.h"
#include "platform/platform.h"
#include "ports/web/gl_batch_web.h"
#include "shell/comforts.h"
#include "shell/entry.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/record_writers.h"
#include "shell/replay_reader.h"
#include "ports/web/web_page.h"

namespace {

bool started = false;
bool firstFrameDrawn = false;

// The page keeps the recording of the game just played (none of a recording watched).
void handRecording() {
    const std::string kept = keptRecording();
    pageRecording(kept.data(), static_cast<int>(kept.size()));
}

void stopLoop(int exitCode) {
    emscripten_cancel_main_loop();
    stopKeyboard();
    const int ended = endGame(exitCode);
    handRecording();
    pageGameEnded(ended);
}

void runFrame() {
    for (;;) {
        int exitCode = 0;
        switch (runLoopPass(exitCode)) {
        case LoopPass::Message:
            continue;
        case LoopPass::Frame:
            forgetKeyTaps();
            if (!firstFrameDrawn) {
                firstFrameDrawn = true;
                pageFirstFrame();
            }
            return;
        case LoopPass::Quit:
            stopLoop(exitCode);
            return;
        }
    }
}

// A hidden page gets no frames: once the intro is over the game is paused, as P pauses it,
// and waits for the player when the page is shown again. The intro runs on its own clock.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    // The loop's own question: --skip-intro in the page's first 18 s moves the start tick
    // back past zero, which it takes modulo 2^32.
    if (event->hidden && introOver(tickCount())) pauseGame();
    return EM_FALSE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void webStart() {
    if (started) return;
    started = true;
    openAudio();
    // Every game played is recorded, as --record writes it; a recording watched is not.
    keepRecordingsInMemory(g_options.playPath.empty());
    int exitCode = 0;
    if (!beginGame(exitCode)) {
        pageGameEnded(exitCode);
        return;
    }
    warmUpBatching();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_main_loop(runFrame, 0, 0);  // at the browser's own frame rate
}

// The page's download of the game so far: the recording as it would end now.
extern "C" EMSCRIPTEN_KEEPALIVE void webKeptRecording() { handRecording(); }

// The page ends the game as Escape does after the intro, to watch a recording given to it.
extern "C" EMSCRIPTEN_KEEPALIVE void webEndGame() {
    if (g_window != nullptr) g_window->kill();
}

// The page's fast-forward of a recording watched.
extern "C" EMSCRIPTEN_KEEPALIVE void webReplaySpeed(int speed) { setReplaySpeed(speed); }

int main(int argc, char** argv) {
    int exitCode = 0;
    const bool playable = readCommandLine(argc, argv, exitCode);
    pageOptionsRead(playable);
    return playable ? 0 : exitCode;
}
