// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and the settings file. Every option is read here, once, into g_options,
// through the one table of options (shell/option_table.h);
// the code that needs one reads its field. Without options or settings the game behaves as it
// always has, except where a field's comment says otherwise.
#pragma once

#include <cstdio>
#include <string>

#include "input/key_map.h"
#include "input/pad_map.h"
#include "platform/gl_window.h"  // FRAME_WIDTH, FRAME_HEIGHT
#include "platform/platform_facts.h"
#include "render/scaling.h"
#include "shell/language.h"

enum class DisplayMode {
    Desktop,     // full screen at the desktop's own resolution, the 800 x 600 frame scaled to fit
    Window,      // an 800 x 600 resizable window, the frame scaled to whatever size it is given
    ModeSwitch,  // the display switched to 800 x 600, full screen; a refused mode ends the run
};

struct Options {
    // Every platform leaves the desktop's resolution alone; --mode-switch asks for the switch.
    DisplayMode display = DisplayMode::Desktop;
    // The display came from the settings file, not from the command line or TROVENZA_OPTIONS:
    // a switched one the display cannot take gives way at start to the scaled full screen.
    bool displayKept = false;
    bool skipIntro = false;         // start the timeline at the first "READY" frame
    bool pauseOnFocusLoss = false;  // pause when the window loses the focus
    bool mute = false;
    int volume = 100;               // 0 .. 100, applied to every sound
    // A swap interval of 1, as drivers set it: the frame waits for the display's refresh
    // instead of drawing hundreds a second. Off gives a swap interval of 0.
    bool vsync = true;
    bool levelDisplay = false;      // the level's number in a corner, a mark when one is cleared
    // The paused picture dimmed, "PAUSA" below the middle where no other text lies (it was hard
    // to read over the aliens). Off gives the paused frame as it was: the picture as it is,
    // "PAUSA" at the middle.
    bool dimPause = true;
    Scaling scaling = Scaling::Smooth;  // how the frame is scaled to a screen of another size
    // Set once the player has opened the options screen: the hint naming F1 is shown early in
    // play until then.
    bool optionsSeen = false;
    // The player's own keys (--key-fire=LeftCtrl, ...), put in effect at start as g_keyMap.
    KeyMap keyMap = defaultKeyMap();
    PadMap padMap = defaultPadMap();  // and the pad's (--pad-fire=east, ...), as g_padMap
    // The player's language (es or en); none: the system's locale, and the game as it was.
    LanguageAsked language = LanguageAsked::None;
    int windowWidth = FRAME_WIDTH;  // the window's size when it is a window (not the frame's)
    int windowHeight = FRAME_HEIGHT;
    bool noConfig = false;          // the settings file is neither read nor written
    std::string recordPath;         // append each update's time step and keys here
    bool recordToDataFolder = false;  // --record without a file: one named by date and time
    std::string playPath;           // take each update's time step and keys from here
    bool fast = false;              // with playPath: as fast as frames can be drawn
    std::string dumpWorldPath;      // write the world here at exit
    // Where set, playPath may name only a file in this folder: the browser's page plays only
    // the recordings packaged with it.
    std::string playOnlyFrom = PLATFORM_FACTS.playOnlyFrom;
};

extern Options g_options;

// What the entry does once the options are read.
enum class OptionsOutcome {
    Run,        // play with the options read
    ExitOk,     // --help or --version has been answered: exit 0
    ExitUsage,  // a bad option has been reported: exit 2, no window opened
};
constexpr int USAGE_EXIT_CODE = 2;

// Four ways in, each one layer over the next: readCommandLine is a platform's main's (the
// standard streams, TROVENZA_OPTIONS, the exit code); readProgramOptions adds to readOptions
// the settings file, read from the platform's store and kept for the changes made in play,
// and g_options; readOptions reads given words and settings text into any options, as the
// tests do; parseOptions, the words alone.

// Reads the words of environmentOptions (TROVENZA_OPTIONS: options separated by white space)
// and then argv; where both set the same thing, the command line wins. Help and version go to
// out, problems to err as one line naming the option, then a hint to --help.
OptionsOutcome parseOptions(int argc, char** argv, const char* environmentOptions, Options& options,
                            std::FILE* out, std::FILE* err);

// The keys a settings file may hold are the table's (settingsKeys() in shell/option_table.h):
// each is the option of the same name, except a key that options taking no value share, whose
// value is one of their names ("display = window" stands for --window).
// Applies the settings file's text (where names it in messages) to options through the same
// parser as the command line. A line that is not "key = value", names an unknown key or holds
// a bad value is one warning on err naming where and the line, and is skipped.
void applySettingsText(const std::string& text, const std::string& where, Options& options, std::FILE* err);

// The whole order: the built-in defaults already in options, then settingsText (unless
// --no-config is given, or settingsText is null), then TROVENZA_OPTIONS, then argv.
OptionsOutcome readOptions(int argc, char** argv, const char* environmentOptions, const std::string* settingsText,
                           const std::string& settingsWhere, Options& options, std::FILE* out, std::FILE* err);

// The settings file, then environmentOptions (TROVENZA_OPTIONS), then the command line, into
// g_options; help and version go to out, problems and warnings to err. On Run the settings
// are kept for the changes the player makes in play.
OptionsOutcome readProgramOptions(int argc, char** argv, const char* environmentOptions, std::FILE* out,
                                  std::FILE* err);

// Reads the settings file, TROVENZA_OPTIONS and the command line into g_options. False when
// the program ends here (help, version or a bad option), with exitCode set.
bool readCommandLine(int argc, char** argv, int& exitCode);

// The name and version, as --version prints them.
const char* versionText();
