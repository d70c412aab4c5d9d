// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry, shared by every platform: each platform's own main only calls runGame.
#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "render/textures.h"
#include "shell/comforts.h"
#include "shell/data_folder.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/record_writers.h"
#include "shell/settings.h"

// Window settings: nothing changes them at run time. The colour bits are the Windows pixel
// format's; the other backends take the colour depth their context gives.
static int windowWidth = FRAME_WIDTH;
static int windowHeight = FRAME_HEIGHT;
static int windowBits = 16;

bool beginGame(int& exitCode) {
    // A recording that cannot be played is refused before any window opens.
    if (!openRecordings()) {
        exitCode = USAGE_EXIT_CODE;
        return false;
    }
    if (!enterDataFolder()) {
        abandonRecordings();  // the recording begun above leaves nothing behind
        exitCode = SETUP_FAILED_EXIT_CODE;
        return false;
    }
    startRecordings();
    startReadingPictures();  // while the window and its context are made

    // The window procedure finds the object through g_window, and it runs during create.
    g_window = new GLWindow();
    const bool fullscreen = g_options.display != DisplayMode::Window;
    if (!g_window->create("Trovenza", windowWidth, windowHeight, static_cast<uint8_t>(windowBits), fullscreen)) {
        showMessageBox(nullptr, "No se ha creado la ventana como debiera", "Error", BOX_OK);
        abandonRecordings();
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
    const int recordingsStatus = finishRecordings(loopExitCode != 0);
    return loopExitCode == 0 ? recordingsStatus : loopExitCode;
}

int runGame() {
    int exitCode = 0;
    if (!beginGame(exitCode)) return exitCode;
    return endGame(mainLoop());
}
