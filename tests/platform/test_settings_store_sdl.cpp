// SPDX-License-Identifier: GPL-3.0-or-later
// Where the desktop keeps the settings file, and what it makes of what it finds there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "files/settings_text.h"
#include "platform/settings_store.h"
#include "shell/options.h"
#include "shell/settings.h"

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
    EXPECT_EQ(fileText(path), "# mine\nvolume = 30\ndisplay = window\nmute = on\n");
    writeText(path, "# mine\nvolume = 30\ndisplay = fullscreen\nmute = on\n");
    muteChanged(false);
    EXPECT_EQ(fileText(path), "# mine\nvolume = 30\ndisplay = fullscreen\nmute = off\n");
}

// Two games changing settings at the same moment: each checks, before each change, that the
// file still holds its own last one. A change made from a text read before the other's write
// landed would undo it.
TEST_F(SettingsStoreSdl, TwoGamesAtOnceKeepEachOthersChanges) {
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    const std::string path = root + "/trovenza/trovenza.conf";
    constexpr int CHANGES = 100;
    pid_t games[2];
    for (int game = 0; game < 2; ++game) {
        games[game] = fork();
        ASSERT_GE(games[game], 0);
        if (games[game] != 0) continue;
        const std::string key = game == 0 ? "first-game" : "second-game";
        for (int i = 1; i <= CHANGES; ++i) {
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
            << "a game's change was lost (status " << status << ")";
    }
    const SettingsText last = parseSettingsText(fileText(path));
    ASSERT_EQ(last.entries.size(), 2u);
    for (const SettingsEntry& entry : last.entries) EXPECT_EQ(entry.value, std::to_string(CHANGES)) << entry.key;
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
        saveSettledSettings(true);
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
        saveSettledSettings(true);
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
