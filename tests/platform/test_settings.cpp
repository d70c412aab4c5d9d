// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: how its lines are read and rewritten, where it stands among the
// defaults, TROVENZA_OPTIONS and the command line, and its atomic replacement on a disk that
// fails.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/output_file.h"
#include "files/settings_text.h"
#include "shell/options.h"

namespace {

std::string readAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
}

struct Read {
    Options options;
    std::string err;
};

// The settings text, then the environment's words, then the command line.
Read readWith(const char* settings, const char* environment, std::vector<std::string> words) {
    words.insert(words.begin(), "trovenza");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    Read read;
    const std::string text = settings != nullptr ? settings : "";
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const OptionsOutcome outcome = readOptions(static_cast<int>(words.size()), argv.data(), environment,
                                               settings != nullptr ? &text : nullptr, "trovenza.conf", read.options,
                                               out, err);
    EXPECT_EQ(outcome, OptionsOutcome::Run);
    readAll(out);
    read.err = readAll(err);
    return read;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

}  // namespace

TEST(SettingsText, LinesAreReadAsKeyValueCommentsOrBad) {
    const SettingsText settings = parseSettingsText(
        "# my settings\r\n"
        "\n"
        "  mute = on  \r\n"
        "volume=40\n"
        "window-size = 1024x768\n"
        "Volume = 3\n"          // keys are lower case
        "no equals sign\n"
        "= 5\n"
        "colour = \n"           // an empty value is a value (refused later by its option)
        "   # indented comment\n"
        "vsync = on\x01\n"      // a control byte
        "display = window");    // no line end at the end
    EXPECT_EQ(settings.lines.size(), 12u);
    EXPECT_EQ(settings.lines[2], "  mute = on  ");
    ASSERT_EQ(settings.entries.size(), 5u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"mute", "on"}, {"volume", "40"}, {"window-size", "1024x768"}, {"colour", ""}, {"display", "window"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(settings.entries[i].key, expected[i].first);
        EXPECT_EQ(settings.entries[i].value, expected[i].second);
    }
    EXPECT_EQ(settings.entries[0].line, 3u);
    EXPECT_EQ(settings.badLines, (std::vector<size_t>{6, 7, 8, 11}));
}

// A change rewrites the last line that sets the key, or adds one; every other line stays.
TEST(SettingsText, ChangesKeepCommentsAndUnknownKeys) {
    SettingsText settings = parseSettingsText(
        "# sound\nmute = off\nfuture-key = 7\nmute = off   \n\nnot a setting\n");
    EXPECT_FALSE(setSetting(settings, "mute", "off"));  // already so: nothing to write
    EXPECT_TRUE(setSetting(settings, "mute", "on"));
    EXPECT_TRUE(setSetting(settings, "display", "window"));
    EXPECT_EQ(settingsTextToString(settings),
              "# sound\nmute = off\nfuture-key = 7\nmute = on\n\nnot a setting\ndisplay = window\n");
    EXPECT_FALSE(setSetting(settings, "display", "window"));
    EXPECT_EQ(settingsTextToString(parseSettingsText("")), "");
}

// A whole file's text changed by one key: a byte order mark and each line's end are given
// back as they were, an added line ends as the one before it, and a text with no settings
// line at all (another kind of file reached through a link) is not touched.
TEST(SettingsText, OneKeyChangedInAWholeFile) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        std::string text;
        SettingsChange change;
        std::string after;  // after mute = on
    } cases[] = {
        {bom + "mute = off\r\nvolume = 40\r\n", SettingsChange::Changed, bom + "mute = on\r\nvolume = 40\r\n"},
        {bom + "# mine\r\nvolume = 40", SettingsChange::Changed, bom + "# mine\r\nvolume = 40\r\nmute = on\r\n"},
        {"volume = 40\nvsync = on\r\n", SettingsChange::Changed, "volume = 40\nvsync = on\r\nmute = on\r\n"},
        {"# only a comment\n\n", SettingsChange::Changed, "# only a comment\n\nmute = on\n"},
        {"", SettingsChange::Changed, "mute = on\n"},
        {bom + "mute = on\r\n", SettingsChange::Unchanged, bom + "mute = on\r\n"},
        {"root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/bin/sh\n", SettingsChange::NotSettings,
         "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/bin/sh\n"},
        {std::string("\0\0\0\0", 4), SettingsChange::NotSettings, std::string("\0\0\0\0", 4)},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(changeSettingsText(text, "mute", "on"), c.change) << c.text;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

// Defaults, then the file, then TROVENZA_OPTIONS, then the command line.
TEST(Settings, EachLaterSourceWins) {
    const struct {
        const char* settings;
        const char* environment;
        std::vector<std::string> words;
        int volume;
        bool mute;
        DisplayMode display;
    } cases[] = {
        {nullptr, nullptr, {}, 100, false, DisplayMode::Desktop},
        {"volume = 30\nmute = on\ndisplay = window\n", nullptr, {}, 30, true, DisplayMode::Window},
        {"volume = 30\nmute = on\n", "--volume=50", {}, 50, true, DisplayMode::Desktop},
        {"volume = 30\nmute = on\n", "--volume=50 --mute=off", {"--volume=70"}, 70, false, DisplayMode::Desktop},
        {"mute = off\ndisplay = mode-switch\n", nullptr, {"--mute", "--window"}, 100, true, DisplayMode::Window},
        {"volume = 30\nvolume = 20\n", nullptr, {}, 20, false, DisplayMode::Desktop},  // the last line counts
        {"\xEF\xBB\xBFvolume = 30\r\nmute = on\r\n", nullptr, {}, 30, true, DisplayMode::Desktop},  // a Windows editor's
        {"volume = 30\nmute = on\n", "--no-config", {}, 100, false, DisplayMode::Desktop},
        {"volume = 30\nmute = on\n", nullptr, {"--no-config", "--volume=60"}, 60, false, DisplayMode::Desktop},
    };
    for (const auto& c : cases) {
        const Read read = readWith(c.settings, c.environment, c.words);
        const std::string which = std::string(c.settings ? c.settings : "(none)") + " | " +
                                  (c.environment ? c.environment : "") + " | " + std::to_string(c.words.size());
        EXPECT_EQ(read.options.volume, c.volume) << which;
        EXPECT_EQ(read.options.mute, c.mute) << which;
        EXPECT_EQ(read.options.display, c.display) << which;
        EXPECT_EQ(read.err, "") << which;
    }
}

TEST(Settings, EveryKeptKeyReachesItsOption) {
    const Read read = readWith(
        "display = window\nwindow-size = 1280x720\nskip-intro = yes\npause-on-focus-loss = true\n"
        "mute = 1\nvolume = 0\nvsync = on\n",
        nullptr, {});
    EXPECT_EQ(read.err, "");
    EXPECT_EQ(read.options.display, DisplayMode::Window);
    EXPECT_EQ(read.options.windowWidth, 1280);
    EXPECT_EQ(read.options.windowHeight, 720);
    EXPECT_TRUE(read.options.skipIntro);
    EXPECT_TRUE(read.options.pauseOnFocusLoss);
    EXPECT_TRUE(read.options.mute);
    EXPECT_EQ(read.options.volume, 0);
    EXPECT_TRUE(read.options.vsync);
}

// The actions' keys by name, from the file or the command line; a key another action holds
// swaps with it, and Escape or F1 is no action's.
TEST(Settings, KeysByTheirNames) {
    const struct {
        const char* settings;
        std::vector<std::string> words;
        std::vector<int> keys;  // left, right, boost, fire, pause, mute, play on, options
        bool warned;
    } cases[] = {
        {nullptr, {}, {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE, DIK_P, DIK_M, DIK_V, DIK_F1}, false},
        {"key-fire = LeftCtrl\nkey-left = z\n", {}, {0x2C, DIK_RIGHT, DIK_A, 0x1D, DIK_P, DIK_M, DIK_V, DIK_F1}, false},
        {"key-fire = A\n", {}, {DIK_LEFT, DIK_RIGHT, DIK_SPACE, DIK_A, DIK_P, DIK_M, DIK_V, DIK_F1}, false},
        {"key-options = O\nkey-pause = Pause\n", {}, {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE, DIK_PAUSE, DIK_M, DIK_V, 0x18}, false},
        {"key-fire = Escape\n", {}, {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE, DIK_P, DIK_M, DIK_V, DIK_F1}, true},
        {"key-fire = F1\n", {}, {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE, DIK_P, DIK_M, DIK_V, DIK_F1}, true},
        {"key-fire = Fire\n", {}, {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE, DIK_P, DIK_M, DIK_V, DIK_F1}, true},
        {"key-fire = LeftCtrl\n", {"--key-fire=Return"}, {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_RETURN, DIK_P, DIK_M, DIK_V, DIK_F1}, false},
        {"key-fire = LeftCtrl\n", {"--default-keys"}, {DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE, DIK_P, DIK_M, DIK_V, DIK_F1}, false},
    };
    for (const auto& c : cases) {
        const Read read = readWith(c.settings, nullptr, c.words);
        const std::string which = c.settings != nullptr ? c.settings : "(none)";
        EXPECT_EQ(std::vector<int>(read.options.keyMap.keys, read.options.keyMap.keys + KEY_ACTION_COUNT), c.keys) << which;
        EXPECT_EQ(read.err.find("bad value for --key-fire") != std::string::npos, c.warned) << which << read.err;
    }
}

// Each bad line is one warning naming the file and the line; the good lines still count.
TEST(Settings, BadLinesAreReportedAndSkipped) {
    const Read read = readWith(
        "volume = 40\n"
        "volume = loud\n"
        "this is not a setting\n"
        "record = /tmp/x\n"  // not a key a file may hold
        "display = tiny\n"
        "mute = maybe\n"
        "window-size = 100x100\n"
        "skip-intro = on\n",
        nullptr, {});
    EXPECT_EQ(read.options.volume, 40);
    EXPECT_TRUE(read.options.skipIntro);
    EXPECT_FALSE(read.options.mute);
    EXPECT_EQ(read.options.windowWidth, 800);
    EXPECT_TRUE(read.options.recordPath.empty());
    std::istringstream lines(read.err);
    std::vector<std::string> warnings;
    for (std::string line; std::getline(lines, line);) warnings.push_back(line);
    const std::vector<std::string> starts = {"trovenza: trovenza.conf:2: bad value for --volume: 'loud'",
                                             "trovenza: trovenza.conf:3: not a 'key = value' line",
                                             "trovenza: trovenza.conf:4: unknown setting 'record'",
                                             "trovenza: trovenza.conf:5: bad value for display: 'tiny'",
                                             "trovenza: trovenza.conf:6: bad value for --mute: 'maybe'",
                                             "trovenza: trovenza.conf:7: bad value for --window-size: '100x100'"};
    ASSERT_EQ(warnings.size(), starts.size()) << read.err;
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(warnings[i].rfind(starts[i], 0), 0u) << warnings[i];
        EXPECT_NE(warnings[i].find("line ignored"), std::string::npos) << warnings[i];
    }
}

class FileReplacing : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/trovenza_atomic_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        path = folder + "/trovenza.conf";
    }
    void TearDown() override {
        for (const std::string& name : folderEntries(folder)) {
            const std::string entry = folder + "/" + name;
            if (rmdir(entry.c_str()) != 0) unlink(entry.c_str());
        }
        rmdir(folder.c_str());
    }
    std::string folder;
    std::string path;
};

TEST_F(FileReplacing, ReplacesTheFileWhole) {
    writeText(path, "old\n");
    std::string reason;
    ASSERT_TRUE(writeFileReplacing(path, "new text\n", reason)) << reason;
    EXPECT_EQ(fileText(path), "new text\n");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"trovenza.conf"});
}

// A write that fails half-way (the disk full, a file size limit), a folder in the file's
// place, a folder that is missing, a FIFO: the old file is as it was and no temporary file is left.
TEST_F(FileReplacing, AFailureLeavesTheOldFileWhole) {
    const std::string old = "# the player's comment\nmute = on\n";
    const std::string large(64 * 1024, 'x');
    struct Case {
        const char* what;
        std::string target;
        bool sizeLimit;
    };
    const Case cases[] = {
        {"write fails", path, true},
        {"folder in the way", folder + "/in-the-way", false},
        {"missing folder", folder + "/missing/trovenza.conf", false},
        {"FIFO in the way", folder + "/fifo", false},  // a device would be replaced likewise
    };
    for (const Case& c : cases) {
        writeText(path, old);
        mkdir((folder + "/in-the-way").c_str(), 0700);
        mkfifo((folder + "/fifo").c_str(), 0600);
        std::string reason;
        bool written = true;
        if (c.sizeLimit) {
            // Files may not grow past 1 KiB: the write fails as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit saved;
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            small.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &small);
            written = writeFileReplacing(c.target, large, reason);
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, SIG_DFL);
        } else {
            written = writeFileReplacing(c.target, large, reason);
        }
        EXPECT_FALSE(written) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        EXPECT_EQ(fileText(path), old) << c.what;
        std::vector<std::string> entries = folderEntries(folder);
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"fifo", "in-the-way", "trovenza.conf"})) << c.what;
    }
}

// A link is written through: the file it leads to is replaced in its own folder, with its
// permissions (and its owner, when the system's manager writes another user's file), and
// the link stays a link. A read-only file is refused, whoever runs.
TEST_F(FileReplacing, LinksPermissionsAndReadOnlyFiles) {
    const std::string dotfiles = folder + "/dotfiles";
    mkdir(dotfiles.c_str(), 0700);
    const struct {
        const char* what;
        std::string link;  // where the link points; empty: no link
        mode_t mode;
        bool written;
        uid_t owner = geteuid();
    } cases[] = {
        {"plain file", "", 0640, true},
        {"private file", "", 0600, true},
        {"absolute link", dotfiles + "/trovenza.conf", 0644, true},
        {"relative link", "dotfiles/trovenza.conf", 0604, true},
        {"read-only file", "", 0444, false},
        {"link to a read-only file", dotfiles + "/trovenza.conf", 0400, false},
        {"another user's file", "", 0644, true, geteuid() == 0 ? 65534u : geteuid()},
    };
    for (const auto& c : cases) {
        unlink(path.c_str());
        const std::string file = c.link.empty() ? path : dotfiles + "/trovenza.conf";
        writeText(file, "old\n");
        chmod(file.c_str(), c.mode);
        ASSERT_EQ(chown(file.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        if (!c.link.empty()) {
            ASSERT_EQ(symlink(c.link.c_str(), path.c_str()), 0) << c.what;
        }
        std::string reason;
        EXPECT_EQ(writeFileReplacing(path, "new\n", reason), c.written) << c.what << ": " << reason;
        if (!c.written) {
            EXPECT_EQ(reason, "the file is read-only") << c.what;
        }
        EXPECT_EQ(fileText(file), c.written ? "new\n" : "old\n") << c.what;
        struct stat status;
        ASSERT_EQ(lstat(path.c_str(), &status), 0);
        EXPECT_EQ(S_ISLNK(status.st_mode), !c.link.empty()) << c.what;
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode) << c.what;
        EXPECT_EQ(status.st_uid, c.owner) << c.what;
        EXPECT_EQ(folderEntries(dotfiles).size(), c.link.empty() ? 0u : 1u) << c.what << ": nothing left beside it";
        unlink(file.c_str());
    }
    rmdir(dotfiles.c_str());
}

// The new files of runs killed while they wrote are removed by the next write; a live run's
// file, and names that are not such files, stay.
TEST_F(FileReplacing, ADeadRunsNewFilesAreRemoved) {
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    waitpid(dead, nullptr, 0);
    const std::string gone = std::to_string(dead);
    const std::string alive = std::to_string(getppid());
    const std::vector<std::string> left = {"trovenza.conf.tmp" + gone, "trovenza.conf.tmp" + gone + "-3"};
    const std::vector<std::string> kept = {"trovenza.conf.tmp" + alive, "trovenza.conf.tmp" + gone + "x",
                                           "trovenza.conf.tmp", "other.conf.tmp" + gone, "trovenza.conf"};
    for (const std::string& name : left) writeText(folder + "/" + name, std::string(60 * 1024, 'x'));
    for (const std::string& name : kept) writeText(folder + "/" + name, "mine\n");
    std::string reason;
    ASSERT_TRUE(writeFileReplacing(path, "new\n", reason)) << reason;
    std::vector<std::string> entries = folderEntries(folder);
    std::vector<std::string> expected = kept;
    std::sort(entries.begin(), entries.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
}
