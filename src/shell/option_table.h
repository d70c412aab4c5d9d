// SPDX-License-Identifier: GPL-3.0-or-later
// Every command-line option, once: its name, the value it takes, its lines of --help, the
// settings file's key it may be kept under, how its value reaches g_options and its row on
// the options screen, if it has one. The getopt array, the --help text, the settings keys and
// the options screen's rows are all made from OPTION_TABLE.
//
// Adding an option: a field in Options (shell/options.h), a row in option_table.cpp, and the
// code that reads the field. One the options screen shows has its label, place and kind in
// that row (onOff, steps, choice, key, padButton or command), with the reader and writer of its setting: the screen
// itself (shell/options_screen.cpp) is made from the rows and names none of them.
#pragma once

#include <string>
#include <vector>

#include "render/words.h"

struct Options;
enum class DisplayMode;

enum class OptionArgument {
    None,      // --name
    Optional,  // --name or --name=VALUE (the switches: on or off)
    Required,  // --name=VALUE or --name VALUE
};

// How a row of the options screen shows its setting and what left, right and Enter do to it.
enum class ScreenKind {
    Switch,  // on or off, shown "si" or "no" ("yes" or "no"); left, right and Enter all turn it over
    Step,    // a whole number; left and right a step, stopping at the ends, Enter going round
    Choice,  // one of a few words; left and right go through them, Enter too, all going round
    Key,     // a key code, shown by its name; Enter, Space or right waits for the key to give it
    Pad,     // a pad's controls, shown by their names; as a key, waiting for the button
    Command, // no value: Enter, Space or right does it
};

// One word of a choice: as the settings file keeps it under the row's key, and as the screen
// shows it.
struct ChoiceWord {
    const char* kept;
    Words shown;
};

// An option's row on the options screen (shell/options_screen.h), which shows settings
// kept under a key. Made with onOff, steps or choice (option_table.cpp).
struct OptionOnScreen {
    Words label;  // in the game's words, Spanish and English; null: not on the screen
    int place;          // from 0 at the top: the screen's order is its own, not --help's
    // False: left out where the game does not change its own display (the browser, whose
    // page keeps its full screen and the wait for the refresh).
    bool inBrowser;
    ScreenKind kind = ScreenKind::Switch;
    // The setting now: a switch 1 (on) or 0, a step its number, a choice its word's place, a
    // key its code, a pad's controls their bits (a command none).
    int (*read)() = nullptr;
    // Puts value in effect at once; the screen then keeps it in the settings file.
    void (*write)(int value) = nullptr;
    // A switch shown the other way round: "Sonido: si" is mute off.
    bool shownOpposite = false;
    // A step's size and its two ends.
    int step = 1;
    int lowest = 0;
    int highest = 0;
    // A choice's words, in the screen's order.
    const ChoiceWord* words = nullptr;
    int wordCount = 0;
    // Whether the choice made waits for the next start, this run unable to show it; null for
    // never. The screen then says so beside it.
    bool (*waits)() = nullptr;
    // Whether a choice's word (by its place) may be chosen here; null for all of them. Left and
    // right pass over the others.
    bool (*offered)(int value) = nullptr;
};

struct OptionRow {
    const char* name;       // without the leading "--"
    OptionArgument argument;
    const char* valueName;  // shown in --help as --name=VALUE; null for none
    const char* heading;    // the --help section it is listed under
    const char* help;       // its --help text; a '\n' starts a line under the first; null: not in --help
    // The settings file's key it may be kept under, null for none. The display modes share
    // "display", whose value is then the option's name.
    const char* settingsKey;
    // Reads value (null when none was given) into options; false when the value is bad.
    // Null for --help and --version, which answer and end the run.
    bool (*read)(const char* value, Options& options);
    // What a good value is, for the message about a bad one: "bad value for --volume: '101'
    // (a whole number from 0 to 100)". Null for a file name, which is bad only when empty.
    const char* valueRule;
    // On the options screen: of the options sharing a settings key, one row carries it.
    OptionOnScreen screen;
    // A last line of its --help text that the platform words (a folder's name); null for none.
    const char* const* helpPlatformLine = nullptr;
};

extern const OptionRow OPTION_TABLE[];
extern const int OPTION_COUNT;

// The row of the option called name (without "--"), or null.
const OptionRow* findOption(const std::string& name);

// The keys a settings file may hold, in the table's order, each once.
std::vector<std::string> settingsKeys();

// The options screen's rows, in its order; with browser, without those the browser leaves out.
// The settings' rows, or with keys the keys' and pad's rows (key, pad and command), which
// follow them.
std::vector<const OptionRow*> optionsScreenRows(bool browser, bool keys = false);

// The word a display mode is given by: its option's name, which the settings file keeps under
// "display" ("display = window" stands for --window).
const char* displayWord(DisplayMode mode);
// The display a run shows, full screen or not: full screen is of the kind the run started
// with, scaled or the display switched.
DisplayMode displayShownAs(bool fullscreen);

// The whole --help text.
std::string usageText();
