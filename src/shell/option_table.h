// SPDX-License-Identifier: GPL-3.0-or-later
// Every command-line option, once: its name, the value it takes, its lines of --help, the
// settings file's key it may be kept under and how its value reaches g_options. The getopt
// array, the --help text and the settings keys are all made from OPTION_TABLE, and a screen
// that lists the options lists its rows.
//
// Adding an option: a field in Options (shell/options.h), a row in option_table.cpp, and the
// code that reads the field.
#pragma once

#include <string>
#include <vector>

struct Options;

enum class OptionArgument {
    None,      // --name
    Optional,  // --name or --name=VALUE (the switches: on or off)
    Required,  // --name=VALUE or --name VALUE
};

struct OptionRow {
    const char* name;       // without the leading "--"
    OptionArgument argument;
    const char* valueName;  // shown in --help as --name=VALUE; null for none
    const char* heading;    // the --help section it is listed under
    const char* help;       // its --help text; a '\n' starts a line under the first
    // The settings file's key it may be kept under, null for none. The display modes share
    // "display", whose value is then the option's name.
    const char* settingsKey;
    // Reads value (null when none was given) into options; false when the value is bad.
    // Null for --help and --version, which answer and end the run.
    bool (*read)(const char* value, Options& options);
    // What a good value is, for the message about a bad one: "bad value for --volume: '101'
    // (a whole number from 0 to 100)". Null for a file name, which is bad only when empty.
    const char* valueRule;
};

extern const OptionRow OPTION_TABLE[];
extern const int OPTION_COUNT;

// The row of the option called name (without "--"), or null.
const OptionRow* findOption(const std::string& name);

// The keys a settings file may hold, in the table's order, each once.
std::vector<std::string> settingsKeys();

// The whole --help text.
std::string usageText();
