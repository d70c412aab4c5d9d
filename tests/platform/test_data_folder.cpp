// Started from anywhere, the game runs where its data is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/data_folder.h"

namespace fs = std::filesystem;

namespace {

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("trovenza_data_folder_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        for (const char* name : {"work", "program", "installed", "other"}) fs::create_directories(root / name);
    }
    void TearDown() override { fs::remove_all(root); }
    void give(const char* folder, const char* dataFolder) { fs::create_directories(root / folder / dataFolder); }
    fs::path at(const char* folder) const { return root / folder; }
    fs::path root;
};

TEST_F(DataFolder, WorkingDirectoryWithAnyDataFolderIsKept) {
    for (const char* dataFolder : {"Zelvorantes", "Mascaras", "Niveles"}) {
        fs::remove_all(at("work"));
        give("work", dataFolder);
        give("program", "Niveles");
        EXPECT_EQ(chooseDataFolder(at("work"), {at("program")}), at("work")) << dataFolder;
    }
}

TEST_F(DataFolder, FirstCandidateWithDataIsChosen) {
    give("installed", "Zelvorantes");
    give("other", "Niveles");
    EXPECT_EQ(chooseDataFolder(at("work"), {at("program"), fs::path(), at("installed"), at("other")}),
              at("installed"));
}

TEST_F(DataFolder, NoDataAnywhereStaysInWorkingDirectory) {
    // A plain file of the right name is not a data folder.
    std::ofstream(at("program") / "Niveles") << "not a folder";
    EXPECT_EQ(chooseDataFolder(at("work"), {at("program"), at("installed")}), at("work"));
}

}  // namespace
