// SPDX-License-Identifier: GPL-3.0-or-later
// What the platforms differ in that the shell and the picture only show or follow, as plain
// values: each backend sets them once (platform_facts_<backend>.cpp), and the code above reads
// them instead of asking which platform it was built for.
#pragma once

struct PlatformFacts {
    // Where --record alone writes, as --help names it.
    const char* recordingsFolder;
    // Where --help sends the reader for the settings file and the rest: the manual page, or
    // the README beside the program.
    const char* manualName;
    // Whole lines of --help on reading the manual before the game is installed; "" for none.
    const char* manualBeforeInstall;
    // The game switches its own display between a window and full screen (F11, Alt+Enter) and
    // sets the wait for the display's refresh. False in the browser, whose page keeps its own
    // full screen and always waits for the refresh: the options screen leaves both out.
    bool displayInGame;
    // Where not empty, --play may name only a file in this folder (the browser's page plays
    // only the recordings packaged with it).
    const char* playOnlyFrom;
    // The platform lists the keys before play (the browser's start screen), so the game draws
    // no hint of them over its first seconds of play.
    bool keysListedBeforePlay;
    // The language the system speaks to its user, as an ISO 639 code ("es", "en", ...), for
    // the shell to follow where no locale variable is set (as on Windows); null where the
    // platform has none to tell, or for a platform that tells it by the locale alone.
    const char* (*userInterfaceLanguage)();
};

// --help's words on Linux, which the browser and the headless platform give too.
constexpr const char* LINUX_RECORDINGS_FOLDER = "$XDG_DATA_HOME/trovenza/recordings";
constexpr const char* LINUX_MANUAL_NAME = "trovenza(6)";
constexpr const char* LINUX_MANUAL_BEFORE_INSTALL =
    "The manual: man trovenza once installed; before that, from the source folder after\n"
    "./run.sh, man -l build-game/dist/trovenza.6\n";

// Constant-initialised, so that it is ready before any program-wide object is made.
extern const PlatformFacts PLATFORM_FACTS;
