// SPDX-License-Identifier: GPL-3.0-or-later
// The player's language, chosen once at start-up: the `language` setting (es or en) if kept or
// given, else the system's locale (LC_ALL, then LC_MESSAGES, then LANG; the browser's page
// hands its navigator.language to the program as LANG). Without either the game is as it
// always was: Spanish on the screen, English on the standard streams. The game's own texts
// (the intro, the pause, the error boxes of its window) stay Spanish unless English is asked
// for by the setting; what the project adds around the game follows the locale too.
#pragma once

#include <string>

#include "render/words.h"

// The language a setting or a locale asks for; None: no setting, or a locale neither es nor en.
enum class LanguageAsked { None, Spanish, English };

// es* Spanish, en* English, anything else (C, POSIX, unset) None; the first of the three
// that is set and not empty decides, as the C library reads them.
LanguageAsked localeLanguage(const char* lcAll, const char* lcMessages, const char* lang);
// The process's own environment.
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
    Count,
};
const char* shellText(ShellText id);

// --help's own lines: the heading, the sections, the lines after the options, in the console's
// language; an option's help in Spanish where the table has one, else its row's.
enum class HelpText { Head, Display, Play, Sound, Settings, Recordings, Other, TailBeforeManual, TailAfterManual, Keys, Count };
const char* helpText(HelpText id);
const char* optionHelp(const char* name, const char* english);
