// SPDX-License-Identifier: GPL-3.0-or-later
// Every command-line option, once: its name, the value it takes, its lines of --help, the
// settings file's key it may be kept under, how its value reaches g_options and its row on
// the options screen, if it has one. The getopt array, the --help text, the settings keys and
// the options screen's rows are all made from OPTION_TABLE.
//
// Adding an option: a field in Options (shell/options.h), a row in option_table.cpp, and the
// code that reads the field. One the options screen shows has its label and place in that
// row, and its use there is what shell/options_screen.cpp shows and changes of it.
#pragma once

#include <string>
#include <vector>

struct Options;

enum class OptionArgument {
    None,      // --name
    Optional,  // --name or --name=VALUE (the switches: on or off)
    Required,  // --name=VALUE or --name VALUE
};

// An option's row on the options screen (shell/options_screen.h), which shows settings
// kept under a key.
struct OptionOnScreen {
    const char* label;  // in the game's words; null: not on the screen
    int place;          // from 0 at the top: the screen's order is its own, not --help's
    bool inBrowser;     // false: the browser leaves it out (its page does that itself)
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
};

extern const OptionRow OPTION_TABLE[];
extern const int OPTION_COUNT;

// The row of the option called name (without "--"), or null.
const OptionRow* findOption(const std::string& name);

// The keys a settings file may hold, in the table's order, each once.
std::vector<std::string> settingsKeys();

// The options screen's rows, in its order; with browser, without those the browser leaves out.
std::vector<const OptionRow*> optionsScreenRows(bool browser);

// The whole --help text.
std::string usageText();
