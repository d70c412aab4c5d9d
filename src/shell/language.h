// SPDX-License-Identifier: GPL-3.0-or-later
// The player's language, chosen once at start-up: the `language` setting (es or en) if kept or
// given, else the system's locale (LC_ALL, then LC_MESSAGES, then LANG; the browser's page
// hands its navigator.language to the program as LANG; on Windows, where none of them is
// usually set, the user's interface language). Without either the game is as it always was:
// Spanish on the screen, English on the standard streams. The game's own texts (the intro,
// the pause, the error boxes of its window) stay Spanish unless English is asked for by the
// setting; what the project adds around the game follows the locale too.
#pragma once

#include <initializer_list>
#include <string>

#include "render/words.h"

// The language a setting or a locale asks for; None: no setting, or a locale neither es nor en.
enum class LanguageAsked { None, Spanish, English };

// es* Spanish, en* English, anything else (C, POSIX, unset) None; the first of the three
// that is set and not empty decides, as the C library reads them.
LanguageAsked localeLanguage(const char* lcAll, const char* lcMessages, const char* lang);
// Where no locale variable is set at all (unset or empty), as on Windows, the language the
// system speaks to its user decides instead, by its ISO 639 name (es, en; null for none).
LanguageAsked systemLanguage(const char* lcAll, const char* lcMessages, const char* lang, const char* userInterface);
// The process's own environment, and the platform's user's language.
LanguageAsked systemLocaleLanguage();

struct Languages {
    Language game = Language::Spanish;     // the intro's story and banners, "PAUSA", its boxes
    Language around = Language::Spanish;  // the options screen, the hint, the page
    Language console = Language::English;  // --help and the lines on the standard streams
};
Languages languagesFor(LanguageAsked setting, LanguageAsked locale);

// In effect for the run: set by chooseLanguages, which also gives the picture its own.
extern Languages g_languages;
void chooseLanguages(LanguageAsked setting, LanguageAsked locale);

// The shell's texts in both languages (shell/language.cpp), each in the language of its place.
enum class ShellText {
    SwitchOn,      // a switch's value on the options screen
    SwitchOff,
    AtRestart,     // after a choice that waits for the next start
    PressAKey,     // a key row waiting for its key
    PressAButton,  // a pad row waiting for its button
    EnterKey,      // the value of the row that puts every key back: the key that does it
    SettingsNotWritten,
    SettingsNotRead,
    SettingsBadLine,
    TryHelp,
    NoDataFolder,
    HoldsNoPictures,
    ScreenshotSaved,
    ScreenshotNotSaved,
    CannotMakeRecording,
    RecordingTo,
    CannotWriteRecording,
    CannotWriteWorld,
    ModeSwitchMissing,  // the box at a start whose kept switched display has no 800 x 600 mode
    CannotPlayHere,
    CannotReadRecording,
    ChangedWhilePlayed,
    // What is wrong with an option or a setting, each %s a value put in by said().
    UnknownOption,
    NeedsValue,
    TakesNoValue,
    UnexpectedArgument,
    ValueAfterEquals,
    OnOrOff,
    NeedsFileName,
    BadOptionValue,
    SameFile,
    FastNeedsPlay,
    NotASettingsLine,
    UnknownSetting,
    BadSettingValue,
    LastOfList,  // between the last two of a list: "window or mode-switch"
    Count,
};
const char* shellText(ShellText id);
// The text with each %s replaced by the next of values, in order; a %s without one is left out.
std::string said(ShellText id, std::initializer_list<std::string> values);
// A rule for an option's value ("a whole number from 0 to 100") in the console's language.
const char* valueRuleWords(const char* rule);

// --help's own lines: the heading, the sections, the lines after the options, in the console's
// language; an option's help in Spanish where the table has one, else its row's.
enum class HelpText {
    Head,
    Display,
    Play,
    Sound,
    Settings,
    Recordings,
    Other,
    TailBeforeManual,
    TailAfterManual,
    Keys,
    KeyOptions,  // the sections of the player's keys and pad buttons
    PadOptions,
    Count
};
const char* helpText(HelpText id);
const char* optionHelp(const char* name, const char* english);
