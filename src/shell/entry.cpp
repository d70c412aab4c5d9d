// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry, shared by every platform: each platform's own main only calls runGame.
#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "render/textures.h"
#include "shell/comforts.h"
#include "shell/data_folder.h"
#include "shell/entry.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/record_writers.h"
#include "shell/replay_reader.h"
#include "shell/settings.h"
#include "shell/start_up.h"

// Window settings: nothing changes them at run time. The colour bits are the Windows pixel
// format's; the other backends take the colour depth their context gives.
static int windowWidth = FRAME_WIDTH;
static int windowHeight = FRAME_HEIGHT;
static int windowBits = 16;

namespace {

// A run that ends before its loop: the recording played is closed, and the files begun about
// play leave nothing behind.
void abandonPlayFiles() {
    closeReplay();
    abandonRecordings();
}

}  // namespace

bool beginGame(int& exitCode) {
    // A recording that cannot be played, or a file about play that cannot be written, is
    // refused before any window opens.
    if (!openReplay() || !openRecordings()) {
        abandonPlayFiles();
        exitCode = USAGE_EXIT_CODE;
        return false;
    }
    if (!enterDataFolder()) {
        abandonPlayFiles();
        exitCode = SETUP_FAILED_EXIT_CODE;
        return false;
    }
    checkReplayLevels();
    startRecordings();
    startReadingPictures();  // while the window and its context are made

    // The window procedure finds the object through g_window, and it runs during create.
    g_window = new GLWindow();
    const bool fullscreen = g_options.display != DisplayMode::Window;
    if (!g_window->create("Trovenza", windowWidth, windowHeight, static_cast<uint8_t>(windowBits), fullscreen)) {
        showMessageBox(nullptr, "No se ha creado la ventana como debiera", "Error", BOX_OK);
        abandonPlayFiles();
        // A run that could not open its window has failed: say so in the exit status.
        exitCode = SETUP_FAILED_EXIT_CODE;
        return false;
    }

    startIntroClock();
    startUp();
    applyStartOptions();
    return true;
}

int endGame(int loopExitCode) {
    saveSettledSettings(true);
    // 2 for a recording that changed while it was played, unless a file could not be written.
    int playStatus = closeReplay();
    const int writtenStatus = finishRecordings(loopExitCode != 0);
    if (writtenStatus != 0) playStatus = writtenStatus;
    return loopExitCode == 0 ? playStatus : loopExitCode;
}

int runGame() {
    int exitCode = 0;
    if (!beginGame(exitCode)) return exitCode;
    return endGame(mainLoop());
}
