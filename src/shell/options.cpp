#include "shell/options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "files/output_file.h"

#ifndef TROVENZA_VERSION
#define TROVENZA_VERSION "0.0.0"
#endif

Options g_options;

const char* versionText() { return "Trovenza " TROVENZA_VERSION; }

namespace {

const char USAGE[] =
    "Usage: trovenza [OPTION]...\n"
    "A small arcade shooter: a penguin against a marching formation of aliens.\n"
    "\n"
    "Display (the last one given counts):\n"
    "  --fullscreen         full screen at the desktop's resolution, the picture scaled to\n"
    "                       fit with black bars (the default on Linux)\n"
    "  --window             an 800 x 600 resizable window, the picture scaled to fit\n"
    "  --mode-switch        switch the display to 800 x 600 (the default on Windows); exits\n"
    "                       with status 1 where the display refuses that mode\n"
    "                       Alt+Enter or F11 toggles between window and full screen.\n"
    "Play:\n"
    "  --skip-intro         start at the READY banner instead of the 22-second intro\n"
    "  --pause-on-focus-loss  pause when the window loses the focus (P or Pause resumes)\n"
    "Sound:\n"
    "  --mute               start with the sound off (M toggles it while playing)\n"
    "  --volume=N           sound volume from 0 to 100 (default 100)\n"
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
    "Options may also be given in the environment variable TROVENZA_OPTIONS; the command\n"
    "line wins where both say something. Exit status: 0 when the player quits, 1 when the\n"
    "window or its display could not be set up (or the recording or the world could not be\n"
    "written), 2 for a bad option or a recording that cannot be played. Files are written\n"
    "beside their names and renamed into place: a run that fails replaces none.\n"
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
    {"skip-intro", no_argument, nullptr, OPT_SKIP_INTRO},
    {"pause-on-focus-loss", no_argument, nullptr, OPT_PAUSE_ON_FOCUS_LOSS},
    {"mute", no_argument, nullptr, OPT_MUTE},
    {"volume", required_argument, nullptr, OPT_VOLUME},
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

OptionsOutcome usageError(std::FILE* err, const std::string& problem) {
    std::fprintf(err, "trovenza: %s\nTry 'trovenza --help' for more information.\n", problem.c_str());
    return OptionsOutcome::ExitUsage;
}

}  // namespace

bool readCommandLine(int argc, char** argv, int& exitCode) {
    switch (parseOptions(argc, argv, std::getenv("TROVENZA_OPTIONS"), g_options, stdout, stderr)) {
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

OptionsOutcome parseOptions(int argc, char** argv, const char* environmentOptions, Options& options,
                            std::FILE* out, std::FILE* err) {
    // One list: the program's name, the environment's words, then the command line, so that
    // a later word overrides an earlier one.
    std::vector<std::string> words;
    words.emplace_back(argc > 0 && argv[0] != nullptr ? argv[0] : "trovenza");
    if (environmentOptions != nullptr) {
        std::istringstream split(environmentOptions);
        for (std::string word; split >> word;) words.push_back(word);
    }
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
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
        case OPT_SKIP_INTRO: options.skipIntro = true; break;
        case OPT_PAUSE_ON_FOCUS_LOSS: options.pauseOnFocusLoss = true; break;
        case OPT_MUTE: options.mute = true; break;
        case OPT_VOLUME:
            if (!readVolume(optarg, options.volume)) {
                return usageError(err, std::string("bad value for --volume: '") + optarg +
                                           "' (a whole number from 0 to 100)");
            }
            break;
        case OPT_RECORD:
        case OPT_PLAY:
        case OPT_DUMP_WORLD: {
            std::string& path = code == OPT_RECORD ? options.recordPath
                                : code == OPT_PLAY ? options.playPath
                                                   : options.dumpWorldPath;
            if (*optarg == '\0') return usageError(err, std::string("option '--") + optionName(code) + "' needs a file name");
            path = optarg;
            break;
        }
        case OPT_FAST: options.fast = true; break;
        case OPT_HELP:
            std::fputs(USAGE, out);
            return OptionsOutcome::ExitOk;
        case OPT_VERSION:
            std::fprintf(out, "%s\n", versionText());
            return OptionsOutcome::ExitOk;
        case ':':
        case '?':
        default: {
            // The word getopt stopped at: the one just read.
            const int at = optind - 1;
            const std::string word = at > 0 && at < count ? list[static_cast<size_t>(at)] : "?";
            if (code == ':') return usageError(err, "option '" + word + "' needs a value");
            if (word.rfind("--", 0) == 0 && word.find('=') != std::string::npos) {
                const std::string name = word.substr(0, word.find('='));
                for (const option* known = LONG_OPTIONS; known->name != nullptr; ++known) {
                    if (name == std::string("--") + known->name) {
                        return usageError(err, "option '" + name + "' takes no value");
                    }
                }
            }
            return usageError(err, "unknown option '" + word + "'");
        }
        }
    }
    if (optind < count) {
        return usageError(err, "unexpected argument '" + words[static_cast<size_t>(optind)] + "'");
    }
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
