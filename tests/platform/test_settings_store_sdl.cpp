// Where the desktop keeps the settings file, and what it makes of what it finds there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/settings_store.h"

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
        ASSERT_TRUE(saveSettings("mute = on\n", reason)) << reason;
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

}  // namespace
