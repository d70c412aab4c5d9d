// SPDX-License-Identifier: GPL-3.0-or-later
// Started from anywhere, the game runs where all of its data is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "shell/data_folder.h"

namespace fs = std::filesystem;

namespace {

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("trovenza_data_folder_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        for (const char* name : {"work", "program", "installed"}) fs::create_directories(root / name);
    }
    void TearDown() override { fs::remove_all(root); }
    // Each data folder named; Zelvorantes and Mascaras with a picture, unless named "empty ...".
    void give(const char* folder, std::vector<std::string> dataFolders) {
        for (std::string data : dataFolders) {
            const bool empty = data.rfind("empty ", 0) == 0;
            if (empty) data = data.substr(6);
            fs::create_directories(root / folder / data);
            if (!empty && data != "Niveles") std::ofstream(root / folder / data / "Fondo.BMP") << "BM";
        }
    }
    fs::path at(const char* folder) const { return root / folder; }
    fs::path root;
};

TEST_F(DataFolder, OnlyAFolderWithAllThreeIsTrusted) {
    const struct {
        std::vector<std::string> work, program, installed;
        const char* expected;  // nullptr: none
    } cases[] = {
        {{"Zelvorantes", "Mascaras", "Niveles"}, {"Zelvorantes", "Mascaras", "Niveles"}, {}, "work"},
        {{"Niveles"}, {"Zelvorantes", "Mascaras", "Niveles"}, {}, "program"},  // like assets/
        {{"Zelvorantes", "Mascaras"}, {"Niveles"}, {"Zelvorantes", "Mascaras", "Niveles"}, "installed"},
        {{"Zelvorantes"}, {"Mascaras"}, {"Niveles"}, nullptr},
        {{}, {}, {}, nullptr},
        // Present but without pictures: a copy cut short is passed over like a missing folder.
        {{"empty Zelvorantes", "Mascaras", "Niveles"}, {}, {"Zelvorantes", "Mascaras", "Niveles"}, "installed"},
        {{"Zelvorantes", "empty Mascaras", "Niveles"}, {"empty Zelvorantes", "empty Mascaras", "Niveles"}, {}, nullptr},
    };
    for (const auto& c : cases) {
        for (const char* name : {"work", "program", "installed"}) {
            fs::remove_all(at(name));
            fs::create_directories(at(name));
        }
        give("work", c.work);
        give("program", c.program);
        give("installed", c.installed);
        const fs::path expected = c.expected != nullptr ? at(c.expected) : fs::path();
        EXPECT_EQ(findDataFolder({at("work"), at("program"), fs::path(), at("installed")}), expected)
            << (c.expected != nullptr ? c.expected : "none");
    }
}

TEST_F(DataFolder, AFileOfTheRightNameIsNotAFolder) {
    give("work", {"Zelvorantes", "Mascaras"});
    std::ofstream(at("work") / "Niveles") << "not a folder";
    EXPECT_EQ(findDataFolder({at("work")}), fs::path());
}

TEST_F(DataFolder, NoneFoundIsOneStderrLineNamingTheFoldersSearched) {
    const fs::path installed = at("program") / ".." / "share" / "trovenza";
    const std::string line = noDataFolderLine({at("work"), at("program"), installed});
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_NE(line.find(at("work").string()), std::string::npos);
    EXPECT_NE(line.find(at("program").string()), std::string::npos);
    EXPECT_NE(line.find((root / "share" / "trovenza").string()), std::string::npos) << line;

    // Run from a folder without the data, the game says so once (the box's stderr line is
    // that line) and gives up, rather than report every file missing: also when its data
    // folders are there but its pictures are not.
    give("work", {"empty Zelvorantes", "Mascaras", "Niveles"});
    const fs::path previous = fs::current_path();
    fs::current_path(at("work"));
    testing::internal::CaptureStderr();
    const bool entered = enterDataFolder();
    const std::string written = testing::internal::GetCapturedStderr();
    const fs::path after = fs::current_path();
    fs::current_path(previous);
    EXPECT_FALSE(entered);
    EXPECT_EQ(after, at("work"));
    EXPECT_EQ(written.rfind("trovenza: no folder holds", 0), 0u) << written;
    EXPECT_NE(written.find("no folder holds Zelvorantes/, Mascaras/ and Niveles/"), std::string::npos) << written;
    EXPECT_NE(written.find(at("work").string() + " (its Zelvorantes/ or Mascaras/ holds no pictures)"), std::string::npos)
        << written;
    EXPECT_EQ(written.find('\n'), written.size() - 1) << written;
}

}  // namespace
