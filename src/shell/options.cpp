#include "shell/options.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "files/output_file.h"
#include "files/settings_text.h"
#include "platform/settings_store.h"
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

// Where the settings file and the rest are told: the manual page, or on Windows the README
// beside the program.
#ifdef _WIN32
#define MANUAL_NAME "README.txt"
#else
#define MANUAL_NAME "trovenza(6)"
#endif

const char USAGE[] =
    "Usage: trovenza [OPTION]...\n"
    "A small arcade shooter: a penguin against a marching formation of aliens.\n"
    "\n"
    "Display (the last one given counts):\n"
    "  --fullscreen         full screen at the desktop's resolution, the picture scaled to\n"
    "                       fit with black bars (the default)\n"
    "  --window             an 800 x 600 resizable window, the picture scaled to fit\n"
    "  --mode-switch        switch the display to 800 x 600, full screen; exits\n"
    "                       with status 1 where the display refuses that mode\n"
    "  --window-size=WxH    the window's size in --window (default 800x600)\n"
    "  --vsync              wait for the display's refresh at each frame (default off)\n"
    "                       Alt+Enter or F11 toggles between window and full screen.\n"
    "Play:\n"
    "  --skip-intro         start at the READY banner instead of the 22-second intro\n"
    "  --pause-on-focus-loss  pause when the window loses the focus (P or Pause resumes)\n"
    "Sound:\n"
    "  --mute               start with the sound off (M toggles it while playing)\n"
    "  --volume=N           sound volume from 0 to 100 (default 100)\n"
    "Settings:\n"
    "  --no-config          neither read nor write the settings file\n"
    "Recordings:\n"
    "  --record=FILE        write every game update (time step and keys) to FILE\n"
    "  --play=FILE          play the updates of a recording instead of the keyboard; exits 0\n"
    "                       at its end\n"
    "  --fast               with --play: as fast as frames can be drawn, not in real time\n"
    "  --dump-world=FILE    at exit, write the world to FILE as one JSON line\n"
    "Other:\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "--skip-intro, --pause-on-focus-loss, --mute and --vsync also take =on or =off.\n"
    "Options may also be given in the environment variable TROVENZA_OPTIONS, and kept in the\n"
    "settings file (see " MANUAL_NAME "); the command line wins over both, the variable over the\n"
    "file. Exit status: 0 when the player quits, 1 when the window or its display could not\n"
    "be set up (or the recording or the world could not be written), 2 for a bad option or a\n"
    "recording that cannot be played. Files are written beside their names and renamed into\n"
    "place: a run that fails replaces none.\n"
#ifndef _WIN32
    "The manual: man trovenza once installed; before that, from the source folder after\n"
    "./run.sh, man -l build-game/dist/trovenza.6\n"
#endif
    "Keys: arrows move, A boosts, Space fires, 1-9 jump to a level, V plays on after game\n"
    "over, P pauses, M mutes, Escape quits once the intro is over. A gamepad plays too:\n"
    "D-pad or left stick to move, A fires, X or a shoulder boosts, Start pauses, Back plays on.\n";

enum LongOnly {
    OPT_FULLSCREEN = 256,
    OPT_WINDOW,
    OPT_MODE_SWITCH,
    OPT_SKIP_INTRO,
    OPT_PAUSE_ON_FOCUS_LOSS,
    OPT_MUTE,
    OPT_VOLUME,
    OPT_VSYNC,
    OPT_WINDOW_SIZE,
    OPT_NO_CONFIG,
    OPT_RECORD,
    OPT_PLAY,
    OPT_FAST,
    OPT_DUMP_WORLD,
    OPT_HELP,
    OPT_VERSION,
};

const option LONG_OPTIONS[] = {
    {"fullscreen", no_argument, nullptr, OPT_FULLSCREEN},
    {"window", no_argument, nullptr, OPT_WINDOW},
    {"mode-switch", no_argument, nullptr, OPT_MODE_SWITCH},
    {"skip-intro", optional_argument, nullptr, OPT_SKIP_INTRO},
    {"pause-on-focus-loss", optional_argument, nullptr, OPT_PAUSE_ON_FOCUS_LOSS},
    {"mute", optional_argument, nullptr, OPT_MUTE},
    {"volume", required_argument, nullptr, OPT_VOLUME},
    {"vsync", optional_argument, nullptr, OPT_VSYNC},
    {"window-size", required_argument, nullptr, OPT_WINDOW_SIZE},
    {"no-config", no_argument, nullptr, OPT_NO_CONFIG},
    {"record", required_argument, nullptr, OPT_RECORD},
    {"play", required_argument, nullptr, OPT_PLAY},
    {"fast", no_argument, nullptr, OPT_FAST},
    {"dump-world", required_argument, nullptr, OPT_DUMP_WORLD},
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {nullptr, 0, nullptr, 0},
};

const char* optionName(int code) {
    for (const option* known = LONG_OPTIONS; known->name != nullptr; ++known)
        if (known->val == code) return known->name;
    return "?";
}

// A whole decimal number from 0 to 100, nothing else.
bool readVolume(const char* text, int& volume) {
    if (text == nullptr || *text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > 100) return false;
    volume = static_cast<int>(value);
    return true;
}

// A switch with no value is on; with one, on or off in a few spellings.
bool readSwitch(const char* text, bool& value) {
    if (text == nullptr) {
        value = true;
        return true;
    }
    for (const char* on : {"on", "yes", "true", "1"}) {
        if (std::strcmp(text, on) == 0) {
            value = true;
            return true;
        }
    }
    for (const char* off : {"off", "no", "false", "0"}) {
        if (std::strcmp(text, off) == 0) {
            value = false;
            return true;
        }
    }
    return false;
}

// WIDTHxHEIGHT, each a whole number from 200 to 16384.
bool readWindowSize(const char* text, int& width, int& height) {
    unsigned w = 0;
    unsigned h = 0;
    char x = 0;
    int used = 0;
    if (text == nullptr || *text < '0' || *text > '9') return false;
    if (std::sscanf(text, "%5u%c%5u%n", &w, &x, &h, &used) != 3 || x != 'x' || text[used] != '\0') return false;
    if (w < 200 || h < 200 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

OptionsOutcome usageError(std::FILE* err, const std::string& problem) {
    std::fprintf(err, "trovenza: %s\nTry 'trovenza --help' for more information.\n", problem.c_str());
    return OptionsOutcome::ExitUsage;
}

OptionsOutcome switchError(std::string& problem, const char* name, const char* value) {
    problem = std::string("bad value for --") + name + ": '" + value + "' (on or off)";
    return OptionsOutcome::ExitUsage;
}

// The words after the program's name, in order, a later one overriding an earlier one. A
// problem is left in problem, one line naming the word, for the caller to report.
OptionsOutcome parseWords(std::vector<std::string> words, Options& options, std::FILE* out, std::string& problem) {
    std::vector<char*> list;
    for (std::string& word : words) list.push_back(word.data());
    list.push_back(nullptr);
    const int count = static_cast<int>(words.size());

    optind = 0;  // start afresh, also when called more than once
    opterr = 0;  // problems are reported below, in the game's words
    for (;;) {
        // "+": stop at the first word that is not an option; ":": report a missing value apart.
        const int code = getopt_long(count, list.data(), "+:", LONG_OPTIONS, nullptr);
        if (code == -1) break;
        switch (code) {
        case OPT_FULLSCREEN: options.display = DisplayMode::Desktop; break;
        case OPT_WINDOW: options.display = DisplayMode::Window; break;
        case OPT_MODE_SWITCH: options.display = DisplayMode::ModeSwitch; break;
        case OPT_SKIP_INTRO:
            if (!readSwitch(optarg, options.skipIntro)) return switchError(problem, "skip-intro", optarg);
            break;
        case OPT_PAUSE_ON_FOCUS_LOSS:
            if (!readSwitch(optarg, options.pauseOnFocusLoss)) return switchError(problem, "pause-on-focus-loss", optarg);
            break;
        case OPT_MUTE:
            if (!readSwitch(optarg, options.mute)) return switchError(problem, "mute", optarg);
            break;
        case OPT_VSYNC:
            if (!readSwitch(optarg, options.vsync)) return switchError(problem, "vsync", optarg);
            break;
        case OPT_VOLUME:
            if (!readVolume(optarg, options.volume)) {
                problem = std::string("bad value for --volume: '") + optarg + "' (a whole number from 0 to 100)";
                return OptionsOutcome::ExitUsage;
            }
            break;
        case OPT_WINDOW_SIZE:
            if (!readWindowSize(optarg, options.windowWidth, options.windowHeight)) {
                problem = std::string("bad value for --window-size: '") + optarg +
                          "' (WIDTHxHEIGHT, each from 200 to 16384)";
                return OptionsOutcome::ExitUsage;
            }
            break;
        case OPT_NO_CONFIG: options.noConfig = true; break;
        case OPT_RECORD:
        case OPT_PLAY:
        case OPT_DUMP_WORLD: {
            std::string& path = code == OPT_RECORD ? options.recordPath
                                : code == OPT_PLAY ? options.playPath
                                                   : options.dumpWorldPath;
            if (*optarg == '\0') {
                problem = std::string("option '--") + optionName(code) + "' needs a file name";
                return OptionsOutcome::ExitUsage;
            }
            path = optarg;
            break;
        }
        case OPT_FAST: options.fast = true; break;
        case OPT_HELP:
            std::fputs(USAGE, out);
            return OptionsOutcome::ExitOk;
        case OPT_VERSION:
            std::fprintf(out, "%s\n%s", versionText(), LICENCE_TEXT);
            return OptionsOutcome::ExitOk;
        case ':':
        case '?':
        default: {
            // The word getopt stopped at: the one just read.
            const int at = optind - 1;
            const std::string word = at > 0 && at < count ? list[static_cast<size_t>(at)] : "?";
            problem = "unknown option '" + word + "'";
            if (code == ':') problem = "option '" + word + "' needs a value";
            if (code != ':' && word.rfind("--", 0) == 0 && word.find('=') != std::string::npos) {
                const std::string name = word.substr(0, word.find('='));
                for (const option* known = LONG_OPTIONS; known->name != nullptr; ++known) {
                    if (name == std::string("--") + known->name) problem = "option '" + name + "' takes no value";
                }
            }
            return OptionsOutcome::ExitUsage;
        }
        }
    }
    if (optind < count) {
        problem = "unexpected argument '" + words[static_cast<size_t>(optind)] + "'";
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
                return usageError(err, std::string("options '") + files[i].name + "' and '" + files[j].name +
                                           "' name the same file '" + files[j].path + "'");
            }
        }
    }
    if (options.fast && options.playPath.empty()) {
        return usageError(err, "option '--fast' paces a recording: it needs --play=FILE");
    }
    return OptionsOutcome::Run;
}

// The option word that a settings line stands for; empty for a key the file may not hold.
std::string settingWord(const SettingsEntry& entry) {
    if (entry.key == "display") {
        for (const char* mode : {"fullscreen", "window", "mode-switch"}) {
            if (entry.value == mode) return std::string("--") + mode;
        }
        return "--display=" + entry.value;  // refused below, with the value named
    }
    for (const char* const* key = SETTINGS_KEYS; *key != nullptr; ++key) {
        if (entry.key == *key) return "--" + entry.key + "=" + entry.value;
    }
    return {};
}

}  // namespace

const char* const SETTINGS_KEYS[] = {"display", "window-size", "skip-intro", "pause-on-focus-loss",
                                     "mute", "volume", "vsync", nullptr};

void applySettingsText(const std::string& text, const std::string& where, Options& options, std::FILE* err) {
    const SettingsText settings = parseSettingsText(text);
    // Reported in the order of the file.
    std::vector<std::pair<size_t, std::string>> problems;
    for (size_t line : settings.badLines) problems.emplace_back(line, "not a 'key = value' line");
    for (const SettingsEntry& entry : settings.entries) {
        const std::string word = settingWord(entry);
        std::string problem;
        if (word.empty()) {
            problem = "unknown setting '" + entry.key + "'";
        } else if (entry.key == "display" && word.rfind("--display=", 0) == 0) {
            problem = "bad value for display: '" + entry.value + "' (fullscreen, window or mode-switch)";
        } else {
            Options changed = options;
            if (parseWords({"trovenza", word}, changed, nullptr, problem) == OptionsOutcome::Run) {
                options = changed;
                continue;
            }
        }
        problems.emplace_back(entry.line, problem);
    }
    std::sort(problems.begin(), problems.end());
    for (const auto& [line, problem] : problems) {
        std::fprintf(err, "trovenza: %s:%zu: %s; line ignored\n", where.c_str(), line, problem.c_str());
    }
}

OptionsOutcome readOptions(int argc, char** argv, const char* environmentOptions, const std::string* settingsText,
                           const std::string& settingsWhere, Options& options, std::FILE* out, std::FILE* err) {
    const std::vector<std::string> words = commandWords(argc, argv, environmentOptions);
    // Read alone first: help, version, a bad word and --no-config are known before the file.
    Options commandOnly = options;
    std::string problem;
    const OptionsOutcome outcome = parseWords(words, commandOnly, out, problem);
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
    if (load == SettingsLoad::Failed && !g_options.noConfig) {
        std::fprintf(err, "trovenza: settings %s not read: %s; the defaults apply\n", where.c_str(), reason.c_str());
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
