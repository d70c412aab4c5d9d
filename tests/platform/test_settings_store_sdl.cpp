// SPDX-License-Identifier: GPL-3.0-or-later
// Where the desktop keeps the settings file, and what it makes of what it finds there.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/settings_text.h"
#include "platform/settings_store.h"
#include "shell/options.h"
#include "shell/settings.h"
#include "shell/settings_file.h"

namespace {

class SettingsStoreSdl : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/trovenza_store_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        const char* home = std::getenv("HOME");
        savedHome = home != nullptr ? home : "";
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        hadXdg = xdg != nullptr;
        savedXdg = hadXdg ? xdg : "";
    }
    void TearDown() override {
        // The settings this test kept go with it: left kept, a later test's change (the
        // options screen's, in this same program) would be written under the real HOME.
        forgetSettings();
        settingsWritesDone(5000);
        setenv("HOME", savedHome.c_str(), 1);
        if (hadXdg) {
            setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        const std::string remove = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(remove.c_str()), 0);
    }
    std::string root;
    std::string savedHome;
    std::string savedXdg;
    bool hadXdg = false;
};

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// XDG_CONFIG_HOME when it is an absolute path, else ~/.config; the folders are made on the
// first write, and the next read finds what was written.
TEST_F(SettingsStoreSdl, TheFileLivesUnderTheConfigFolder) {
    const struct {
        const char* xdg;  // null: unset
        std::string expected;
    } cases[] = {
        {"/xdg", root + "/xdg/trovenza/trovenza.conf"},
        {nullptr, root + "/home/.config/trovenza/trovenza.conf"},
        {"relative/config", root + "/home/.config/trovenza/trovenza.conf"},  // not a path to use
    };
    for (const auto& c : cases) {
        setenv("HOME", (root + "/home").c_str(), 1);
        if (c.xdg != nullptr) {
            setenv("XDG_CONFIG_HOME", c.xdg[0] == '/' ? (root + c.xdg).c_str() : c.xdg, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        std::string text;
        std::string where;
        std::string reason;
        EXPECT_EQ(loadSettings(text, where, reason), SettingsLoad::Missing) << c.expected;
        EXPECT_EQ(where, c.expected);
        ASSERT_TRUE(saveSetting("mute", "on", reason)) << reason;
        EXPECT_EQ(fileText(c.expected), "mute = on\n");
        EXPECT_EQ(loadSettings(text, where, reason), SettingsLoad::Loaded);
        EXPECT_EQ(text, "mute = on\n");
        EXPECT_EQ(std::system(("rm -rf '" + root + "/home' '" + root + "/xdg'").c_str()), 0);
    }
}

// A folder or an oversized file in the settings' place is reported, not read as settings.
TEST_F(SettingsStoreSdl, WhatCannotBeReadIsAFailure) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    const std::string path = root + "/trovenza/trovenza.conf";
    mkdir((root + "/trovenza").c_str(), 0700);
    std::string text;
    std::string where;
    std::string reason;

    mkdir(path.c_str(), 0700);
    EXPECT_EQ(loadSettings(text, where, reason), SettingsLoad::Failed);
    EXPECT_FALSE(reason.empty());
    rmdir(path.c_str());

    std::ofstream(path) << std::string(100 * 1024, '#');
    reason.clear();
    EXPECT_EQ(loadSettings(text, where, reason), SettingsLoad::Failed);
    EXPECT_EQ(reason, "file too large");
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Far longer than a write to a quick disk takes, even on a loaded machine.
constexpr uint32_t WRITTEN_WITHIN_MS = 20000;

// The window's size handed over as the frames do once it has held, and every change written.
void settleAndWrite() {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    saveSettledSettings();
    ASSERT_TRUE(settingsWritesDone(WRITTEN_WITHIN_MS));
}

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

long long msSince(Clock::time_point began) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - began).count();
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The disk's flush, made slow at will: while slowFlushMs is set, each flush of the game's
// files takes that long (a slow or network disk) and is counted.
std::atomic<int> slowFlushMs{0};
std::atomic<int> slowFlushes{0};
extern "C" int fsync(int fd) {
    const int delay = slowFlushMs.load();
    if (delay > 0) {
        ++slowFlushes;
        std::this_thread::sleep_for(milliseconds(delay));
        return 0;
    }
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

namespace {

// Each change is made to the file as it is at that moment: what another game wrote since
// this one started stays, and only the changed key's line is touched.
TEST_F(SettingsStoreSdl, AChangeKeepsWhatAnotherGameWrote) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    const std::string path = root + "/trovenza/trovenza.conf";
    mkdir((root + "/trovenza").c_str(), 0700);
    writeText(path, "# mine\nvolume = 80\n");
    keepSettings("# mine\nvolume = 80\n", path);  // this game's start
    writeText(path, "# mine\nvolume = 30\ndisplay = window\n");  // the other game's change
    muteChanged(true);
    ASSERT_TRUE(settingsWritesDone(WRITTEN_WITHIN_MS));
    EXPECT_EQ(fileText(path), "# mine\nvolume = 30\ndisplay = window\nmute = on\n");
    writeText(path, "# mine\nvolume = 30\ndisplay = fullscreen\nmute = on\n");
    muteChanged(false);
    ASSERT_TRUE(settingsWritesDone(WRITTEN_WITHIN_MS));
    EXPECT_EQ(fileText(path), "# mine\nvolume = 30\ndisplay = fullscreen\nmute = off\n");
}

// Two games changing settings at the same moment: each checks, before each change, that the
// file still holds its own last one. A change made from a text read before the other's write
// landed would undo it. On a disk whose flush takes 50 ms, neither game, writing again and
// again, keeps the other from the lock past its wait: each gets it in turn.
TEST_F(SettingsStoreSdl, TwoGamesAtOnceKeepEachOthersChanges) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    const std::string path = root + "/trovenza/trovenza.conf";
    const struct {
        int flushMs;  // 0: the disk as it is
        int changes;
    } disks[] = {{0, 100}, {50, 60}};
    for (const auto& disk : disks) {
        unlink(path.c_str());
        pid_t games[2];
        for (int game = 0; game < 2; ++game) {
            games[game] = fork();
            ASSERT_GE(games[game], 0);
            if (games[game] != 0) continue;
            slowFlushMs = disk.flushMs;
            const std::string key = game == 0 ? "first-game" : "second-game";
            for (int i = 1; i <= disk.changes; ++i) {
                std::string reason;
                if (!saveSetting(key, std::to_string(i), reason)) _exit(2);
                std::string text;
                std::string where;
                if (loadSettings(text, where, reason) != SettingsLoad::Loaded) _exit(3);
                bool found = false;
                for (const SettingsEntry& entry : parseSettingsText(text).entries) {
                    if (entry.key == key) found = entry.value == std::to_string(i);
                }
                if (!found) _exit(1);
            }
            _exit(0);
        }
        for (pid_t game : games) {
            int status = 0;
            ASSERT_EQ(waitpid(game, &status, 0), game);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "flush " << disk.flushMs << " ms: a game's change was lost or given up (status " << status << ")";
        }
        const SettingsText last = parseSettingsText(fileText(path));
        ASSERT_EQ(last.entries.size(), 2u);
        for (const SettingsEntry& entry : last.entries) EXPECT_EQ(entry.value, std::to_string(disk.changes)) << entry.key;
    }
}

// Another program holds the settings' lock (a child that takes it and waits; it lets go after
// 8 s, so that a game that waited for it fails here rather than hangs). The game's changes
// return at once, its end waits half a second and no more, each change gives up after
// SETTINGS_LOCK_WAIT_MS, one warning is given for the run, and the file is whole, as it was.
// Once the lock is let go, the next change goes through.
TEST_F(SettingsStoreSdl, ALockHeldElsewhereHoldsUpNeitherTheFramesNorTheEnd) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    const std::string folder = root + "/trovenza";
    const std::string path = folder + "/trovenza.conf";
    mkdir(folder.c_str(), 0700);
    writeText(path, "# mine\nvolume = 80\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        alarm(8);
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        if (write(ready[1], "x", 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);

    keepSettings("# mine\nvolume = 80\n", path);
    testing::internal::CaptureStderr();
    const Clock::time_point began = Clock::now();
    muteChanged(true);
    displayChanged(true);
    const long long handedOver = msSince(began);
    saveSettledSettings(true);  // the game ends
    const long long ended = msSince(began);
    const bool gaveUp = settingsWritesDone(2 * SETTINGS_LOCK_WAIT_MS + WRITTEN_WITHIN_MS);
    const long long tried = msSince(began);
    const std::string err = testing::internal::GetCapturedStderr();
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    EXPECT_LT(handedOver, 250);
    EXPECT_LT(ended, SETTINGS_EXIT_WAIT_MS + 1000);
    EXPECT_TRUE(gaveUp);
    EXPECT_GE(tried, 2 * SETTINGS_LOCK_WAIT_MS);  // each change tried for its while
    EXPECT_EQ(err, "trovenza: settings " + path +
                       " not written: the game ended while its last change still waited for the lock or the disk\n");
    EXPECT_EQ(fileText(path), "# mine\nvolume = 80\n");
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"trovenza.conf"});

    muteChanged(false);
    ASSERT_TRUE(settingsWritesDone(WRITTEN_WITHIN_MS));
    EXPECT_EQ(fileText(path), "# mine\nvolume = 80\nmute = off\n");
}

// A disk whose flush takes a second: the changes made meanwhile return at once, and each key's
// latest value is written after the flush, in the order the keys were changed (the volume's
// first value never reaches the disk); the end of the game waits for a write a quick disk
// finishes, and not for the slow one.
TEST_F(SettingsStoreSdl, ASlowDiskHoldsUpOnlyTheWriter) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    const std::string path = root + "/trovenza/trovenza.conf";
    keepSettings("", path);
    slowFlushes = 0;
    slowFlushMs = 1000;
    testing::internal::CaptureStderr();
    const Clock::time_point began = Clock::now();
    muteChanged(true);
    std::this_thread::sleep_for(milliseconds(100));  // the writer is flushing it
    settingChanged("volume", "50");
    settingChanged("volume", "60");
    displayChanged(false);
    const long long handedOver = msSince(began);
    saveSettledSettings(true);
    const long long ended = msSince(began);
    EXPECT_TRUE(settingsWritesDone(WRITTEN_WITHIN_MS));
    EXPECT_EQ(fileText(path), "mute = on\nvolume = 60\ndisplay = window\n");
    EXPECT_EQ(slowFlushes.load(), 3);

    slowFlushMs = 100;  // a quick disk: the end waits for it
    keepSettings("mute = on\nvolume = 60\ndisplay = window\n", path);
    muteChanged(false);
    saveSettledSettings(true);
    EXPECT_EQ(fileText(path), "mute = off\nvolume = 60\ndisplay = window\n");
    slowFlushMs = 0;
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_LT(handedOver, 100 + 250);
    EXPECT_LT(ended, 100 + SETTINGS_EXIT_WAIT_MS + 1000);
    EXPECT_EQ(err, "trovenza: settings " + path +
                       " not written: the game ended while its last change still waited for the lock or the disk\n");
}

// What is left as it is, with one warning for the whole run: a read-only file, and another
// kind of file reached through a link. A link to a settings file elsewhere is written through.
TEST_F(SettingsStoreSdl, ReadOnlyFilesAndLinks) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    const std::string path = root + "/trovenza/trovenza.conf";
    const std::string elsewhere = root + "/elsewhere";
    const struct {
        const char* what;
        const char* text;
        mode_t mode;
        bool linked;
        const char* after;  // after M and a resize; null: as it was
        const char* warning;
    } cases[] = {
        {"read-only file", "mute = off\n", 0444, false, nullptr, "the file is read-only"},
        {"link to a settings file", "volume = 5\n", 0600, true, "volume = 5\nmute = on\nwindow-size = 640x480\n",
         nullptr},
        {"link to another kind of file", "root:x:0:0:root:/root:/bin/bash\n", 0644, true, nullptr,
         "none of its lines is a setting; left as it is"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::system(("rm -rf '" + root + "/trovenza' '" + elsewhere + "'").c_str()), 0);
        mkdir((root + "/trovenza").c_str(), 0700);
        mkdir(elsewhere.c_str(), 0700);
        const std::string file = c.linked ? elsewhere + "/theirs" : path;
        writeText(file, c.text);
        chmod(file.c_str(), c.mode);
        if (c.linked) {
            ASSERT_EQ(symlink(file.c_str(), path.c_str()), 0);
        }
        keepSettings(c.text, path);
        testing::internal::CaptureStderr();
        muteChanged(true);
        windowSizeChanged(640, 480);
        settleAndWrite();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(fileText(file), c.after != nullptr ? c.after : c.text) << c.what;
        struct stat status;
        ASSERT_EQ(lstat(path.c_str(), &status), 0);
        EXPECT_EQ(S_ISLNK(status.st_mode), c.linked) << c.what;
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode) << c.what;
        if (c.warning == nullptr) {
            EXPECT_EQ(err, "") << c.what;
        } else {
            EXPECT_EQ(err, "trovenza: settings " + path + " not written: " + c.warning + "\n") << c.what;
        }
    }
}

// A window made smaller or larger than a start accepts is kept as the nearest size it does
// accept: the next start reads it without a warning.
TEST_F(SettingsStoreSdl, TheWindowSizeKeptIsOneTheNextStartAccepts) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    const std::string path = root + "/trovenza/trovenza.conf";
    const struct {
        int width, height;
        const char* kept;
        int acceptedWidth, acceptedHeight;
    } cases[] = {
        {150, 150, "200x200", 200, 200},
        {17000, 17000, "16384x16384", 16384, 16384},
        {1, 900, "200x900", 200, 900},
        {640, 480, "640x480", 640, 480},
    };
    for (const auto& c : cases) {
        unlink(path.c_str());
        keepSettings("", path);
        windowSizeChanged(c.width, c.height);
        settleAndWrite();
        const std::string text = fileText(path);
        EXPECT_EQ(text, std::string("window-size = ") + c.kept + "\n");
        char name[] = "trovenza";
        char* argv[] = {name, nullptr};
        Options options;
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(readOptions(1, argv, nullptr, &text, path, options, out, err), OptionsOutcome::Run);
        EXPECT_EQ(std::ftell(err), 0) << c.kept << ": the next start warns";
        EXPECT_EQ(options.windowWidth, c.acceptedWidth);
        EXPECT_EQ(options.windowHeight, c.acceptedHeight);
        std::fclose(out);
        std::fclose(err);
    }
}

}  // namespace
