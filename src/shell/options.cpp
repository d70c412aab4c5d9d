// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "files/message_value.h"
#include "files/output_file.h"
#include "files/settings_text.h"
#include "platform/settings_store.h"
#include "shell/option_table.h"
#include "shell/settings.h"

#ifndef TROVENZA_VERSION
#define TROVENZA_VERSION "0.0.0"
#endif

Options g_options;

const char* versionText() { return "Trovenza " TROVENZA_VERSION; }

// What --version prints under the version line.
const char LICENCE_TEXT[] =
    "Copyright 2026 The Trovenza developers.\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

namespace {

// The getopt array made from the table: each option's code is 256 plus its row's index.
constexpr int FIRST_CODE = 256;

std::vector<option> longOptions() {
    std::vector<option> list;
    for (int i = 0; i < OPTION_COUNT; ++i) {
        const OptionRow& row = OPTION_TABLE[i];
        const int argument = row.argument == OptionArgument::None       ? no_argument
                             : row.argument == OptionArgument::Optional ? optional_argument
                                                                        : required_argument;
        list.push_back({row.name, argument, nullptr, FIRST_CODE + i});
    }
    list.push_back({nullptr, 0, nullptr, 0});
    return list;
}

OptionsOutcome usageError(std::FILE* err, const std::string& problem) {
    std::fprintf(err, "trovenza: %s\n", problem.c_str());
    std::fputs(shellText(ShellText::TryHelp), err);
    return OptionsOutcome::ExitUsage;
}

// The words after the program's name, in order, a later one overriding an earlier one. A
// problem is left in problem, one line naming the word, for the caller to report.
OptionsOutcome parseWords(std::vector<std::string> words, Options& options, std::FILE* out, std::string& problem) {
    std::vector<char*> list;
    for (std::string& word : words) list.push_back(word.data());
    list.push_back(nullptr);
    const int count = static_cast<int>(words.size());

    static const std::vector<option> LONG_OPTIONS = longOptions();
    optind = 0;  // start afresh, also when called more than once
    opterr = 0;  // problems are reported below, in the game's words
    for (;;) {
        // "+": stop at the first word that is not an option; ":": report a missing value apart.
        const int code = getopt_long(count, list.data(), "+:", LONG_OPTIONS.data(), nullptr);
        if (code == -1) break;
        if (code >= FIRST_CODE && code < FIRST_CODE + OPTION_COUNT) {
            const OptionRow& row = OPTION_TABLE[code - FIRST_CODE];
            if (row.read == nullptr) {  // --help, --version
                if (std::strcmp(row.name, "help") == 0) {
                    chooseLanguages(options.language, systemLocaleLanguage());
                    std::fputs(usageText().c_str(), out);
                } else {
                    std::fprintf(out, "%s\n%s", versionText(), LICENCE_TEXT);
                }
                return OptionsOutcome::ExitOk;
            }
            if (row.read(optarg, options)) continue;
            if (row.valueRule == nullptr) {
                problem = said(ShellText::NeedsFileName, {row.name});
            } else {
                problem = said(ShellText::BadOptionValue, {row.name, messageValue(optarg), valueRuleWords(row.valueRule)});
            }
            return OptionsOutcome::ExitUsage;
        }
        // ':', '?': the word getopt stopped at, the one just read.
        const int at = optind - 1;
        const std::string word = messageValue(at > 0 && at < count ? list[static_cast<size_t>(at)] : "?");
        problem = said(ShellText::UnknownOption, {word});
        if (code == ':') problem = said(ShellText::NeedsValue, {word});
        if (code != ':' && word.rfind("--", 0) == 0 && word.find('=') != std::string::npos) {
            const std::string name = word.substr(0, word.find('='));
            if (findOption(name.substr(2)) != nullptr) problem = said(ShellText::TakesNoValue, {name});
        }
        return OptionsOutcome::ExitUsage;
    }
    if (optind < count) {
        problem = said(ShellText::UnexpectedArgument, {messageValue(words[static_cast<size_t>(optind)])});
        // "--record x.rec": an optional value is given after '=' only.
        const std::string before = optind > 1 ? words[static_cast<size_t>(optind) - 1] : "";
        const OptionRow* row = before.rfind("--", 0) == 0 ? findOption(before.substr(2)) : nullptr;
        if (row != nullptr && row->argument == OptionArgument::Optional) {
            problem += said(ShellText::ValueAfterEquals,
                            {before, row->valueName != nullptr ? row->valueName : shellText(ShellText::OnOrOff)});
        }
        return OptionsOutcome::ExitUsage;
    }
    return OptionsOutcome::Run;
}

// The environment's words, then the command line's.
std::vector<std::string> commandWords(int argc, char** argv, const char* environmentOptions) {
    std::vector<std::string> words;
    words.emplace_back(argc > 0 && argv[0] != nullptr ? argv[0] : "trovenza");
    if (environmentOptions != nullptr) {
        std::istringstream split(environmentOptions);
        for (std::string word; split >> word;) words.push_back(word);
    }
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    return words;
}

// Checks made once every word has been read.
OptionsOutcome checkTogether(const Options& options, std::FILE* err) {
    // Two options naming one file would write over the recording being played or recorded.
    const struct {
        const char* name;
        const std::string& path;
    } files[] = {{"--play", options.playPath}, {"--record", options.recordPath}, {"--dump-world", options.dumpWorldPath}};
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = i + 1; j < 3; ++j) {
            if (!files[i].path.empty() && !files[j].path.empty() && namesSameFile(files[i].path, files[j].path)) {
                return usageError(err, said(ShellText::SameFile,
                                            {files[i].name, files[j].name, messageValue(files[j].path)}));
            }
        }
    }
    if (options.fast && options.playPath.empty()) {
        return usageError(err, shellText(ShellText::FastNeedsPlay));
    }
    return OptionsOutcome::Run;
}

// "fullscreen, window or mode-switch".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? shellText(ShellText::LastOfList) : ", ";
        text += names[i];
    }
    return text;
}

// The option word a settings line stands for: a key is the option of its name, given the
// line's value, except a key that options taking no value share, which holds the name of one
// of them ("display = window" is --window). False when the file may not hold the line, with
// the problem told.
bool settingWord(const SettingsEntry& entry, std::string& word, std::string& problem) {
    std::vector<std::string> names;  // the options sharing the key, none of them matched
    for (int i = 0; i < OPTION_COUNT; ++i) {
        const OptionRow& row = OPTION_TABLE[i];
        if (row.settingsKey == nullptr || entry.key != row.settingsKey) continue;
        if (row.argument != OptionArgument::None) {
            word = std::string("--") + row.name + "=" + entry.value;
            return true;
        }
        if (entry.value == row.name) {
            word = std::string("--") + row.name;
            return true;
        }
        names.emplace_back(row.name);
    }
    if (names.empty()) {
        problem = said(ShellText::UnknownSetting, {messageValue(entry.key)});
    } else {
        problem = said(ShellText::BadSettingValue, {entry.key, messageValue(entry.value), listed(names)});
    }
    return false;
}

}  // namespace

void applySettingsText(const std::string& text, const std::string& where, Options& options, std::FILE* err) {
    const SettingsText settings = parseSettingsText(text);
    // Reported in the order of the file.
    std::vector<std::pair<size_t, std::string>> problems;
    for (size_t line : settings.badLines) problems.emplace_back(line, shellText(ShellText::NotASettingsLine));
    for (const SettingsEntry& entry : settings.entries) {
        std::string word;
        std::string problem;
        if (settingWord(entry, word, problem)) {
            Options changed = options;
            if (parseWords({"trovenza", word}, changed, nullptr, problem) == OptionsOutcome::Run) {
                if (entry.key == "display") changed.displayKept = true;
                options = changed;
                continue;
            }
        }
        problems.emplace_back(entry.line, problem);
    }
    std::sort(problems.begin(), problems.end());
    for (const auto& [line, problem] : problems) {
        std::fprintf(err, shellText(ShellText::SettingsBadLine), messageValue(where).c_str(), line, problem.c_str());
    }
}

OptionsOutcome readOptions(int argc, char** argv, const char* environmentOptions, const std::string* settingsText,
                           const std::string& settingsWhere, Options& options, std::FILE* out, std::FILE* err) {
    const std::vector<std::string> words = commandWords(argc, argv, environmentOptions);
    // Read alone first: help, version, a bad word and --no-config are known before the file.
    Options commandOnly = options;
    std::string problem;
    // What is said about the words is in the language the locale asks for, then the words.
    chooseLanguages(options.language, systemLocaleLanguage());
    const OptionsOutcome outcome = parseWords(words, commandOnly, out, problem);
    chooseLanguages(commandOnly.language, systemLocaleLanguage());
    if (outcome == OptionsOutcome::ExitUsage) return usageError(err, problem);
    if (outcome != OptionsOutcome::Run) return outcome;
    if (settingsText != nullptr && !commandOnly.noConfig) {
        applySettingsText(*settingsText, settingsWhere, options, err);
        parseWords(words, options, out, problem);  // the same words, over the file's values
    } else {
        options = commandOnly;
    }
    return checkTogether(options, err);
}

OptionsOutcome parseOptions(int argc, char** argv, const char* environmentOptions, Options& options,
                            std::FILE* out, std::FILE* err) {
    return readOptions(argc, argv, environmentOptions, nullptr, {}, options, out, err);
}

OptionsOutcome readProgramOptions(int argc, char** argv, const char* environmentOptions, std::FILE* out,
                                  std::FILE* err) {
    std::string text;
    std::string where;
    std::string reason;
    const SettingsLoad load = loadSettings(text, where, reason);
    const std::string* settings = load == SettingsLoad::Loaded ? &text : nullptr;
    const OptionsOutcome outcome = readOptions(argc, argv, environmentOptions, settings, where, g_options, out, err);
    if (outcome != OptionsOutcome::Run) return outcome;
    chooseLanguages(g_options.language, systemLocaleLanguage());
    if (load == SettingsLoad::Failed && !g_options.noConfig) {
        std::fprintf(err, shellText(ShellText::SettingsNotRead), messageValue(where).c_str(), reason.c_str());
    }
    // Changes in play are written over a file that was read, or into a new one; never over
    // one that could not be read, nor with --no-config.
    if (!g_options.noConfig && load != SettingsLoad::Failed) keepSettings(text, where);
    return outcome;
}

bool readCommandLine(int argc, char** argv, int& exitCode) {
    switch (readProgramOptions(argc, argv, std::getenv("TROVENZA_OPTIONS"), stdout, stderr)) {
    case OptionsOutcome::Run: return true;
    case OptionsOutcome::ExitOk:
        // The help or the version lost to a full or closed standard output is no success.
        exitCode = 0;
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "trovenza: cannot write to standard output: %s\n", std::strerror(errno));
            exitCode = 1;
        }
        return false;
    case OptionsOutcome::ExitUsage: exitCode = USAGE_EXIT_CODE; return false;
    }
    return true;
}
