// SPDX-License-Identifier: GPL-3.0-or-later
// The player's folders on Linux, from the environment and the desktop's user-dirs file: a
// variable that is not an absolute path counts as unset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/user_folders.h"

namespace fs = std::filesystem;

namespace {

// Checks how userFolder and keptFolder pick their paths from four environment variables and the
// user-dirs.dirs files laid out under a temporary root. SetUp saves the variables and builds the
// root, the test rewrites both as it goes, and TearDown puts the variables back and deletes the
// root. The environment belongs to the whole process, so anything not restored would reach the
// tests that run afterwards.
class UserFoldersSdl : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : NAMES) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can unset it again.
            saved[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
        root = fs::temp_directory_path() / ("trovenza_user_folders_" + std::to_string(getpid()));
        fs::create_directories(root / "home" / ".config");
        fs::create_directories(root / "config");
    }
    void TearDown() override {
        for (const char* name : NAMES) {
            if (saved[name]) {
                setenv(name, saved[name]->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        fs::remove_all(root);
    }
    // An empty value means unset here, so a case cannot ask for a variable that is set but empty.
    static void set(const char* name, const std::string& value) {
        if (value.empty()) {
            unsetenv(name);
        } else {
            setenv(name, value.c_str(), 1);
        }
    }

    // A variable that a test changes must be listed here, or its change outlives the test.
    static constexpr const char* NAMES[] = {"HOME", "XDG_DATA_HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"};
    std::map<std::string, std::optional<std::string>> saved;
    fs::path root;
};

}  // namespace

TEST_F(UserFoldersSdl, FromTheVariablesThenTheUserDirsFileThenTheHome) {
    const std::string home = (root / "home").string();
    // The two files disagree on purpose, so the pictures folder tells which one was read; this one
    // also needs $HOME expanded.
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Imagenes\"\n";
    std::ofstream(root / "home" / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/fotos\"\n";
    const struct {
        const char* what;
        std::string data, pictures, config;  // the variables; empty: unset
        std::string dataFolder, picturesFolder;
    } cases[] = {
        {"all set", "/d/share", "/p/pics", "", "/d/share", "/p/pics"},
        {"none: the home's", "", "", "", home + "/.local/share", "/srv/fotos"},
        {"the config folder's file", "", "", (root / "config").string(), home + "/.local/share", home + "/Imagenes"},
        {"relative variables count as unset", "share", "pics", "config", home + "/.local/share", "/srv/fotos"},
        {"no file in the config folder: ~/Pictures", "", "", root.string(), home + "/.local/share",
         home + "/Pictures"},
    };
    // Each case sets all four variables, so nothing carries over from the one before.
    for (const auto& c : cases) {
        set("HOME", home);
        set("XDG_DATA_HOME", c.data);
        set("XDG_PICTURES_DIR", c.pictures);
        set("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(userFolder(UserFolder::Data), c.dataFolder) << c.what;
        EXPECT_EQ(userFolder(UserFolder::Pictures), c.picturesFolder) << c.what;
        EXPECT_EQ(keptFolder(KeptFolder::Recordings), c.dataFolder + "/trovenza/recordings") << c.what;
        EXPECT_EQ(keptFolder(KeptFolder::Screenshots), c.picturesFolder + "/Trovenza") << c.what;
    }
    // Without HOME the file in .config still exists, but no variable leads to it.
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(userFolder(UserFolder::Data), "") << "no home: nowhere";
    EXPECT_EQ(userFolder(UserFolder::Pictures), "");
    EXPECT_EQ(keptFolder(KeptFolder::Recordings), "") << "no home: nowhere, not a folder at the root";
    EXPECT_EQ(keptFolder(KeptFolder::Screenshots), "");
}
