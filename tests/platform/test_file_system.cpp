// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX body of the system's files: what it refuses to open and how fast, what it tells
// of a name, the new file that never takes a name already there, and a sparse file's end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"

namespace fs = std::filesystem;

namespace {

class FileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/trovenza_fs_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }
    void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string folder;
};

// A FIFO with no writer, a folder and a device are refused at once with the same reason; a
// missing file with the system's.
TEST_F(FileSystem, OnlyARegularFileIsOpened) {
    write(folder + "/level.txt", "1 2 3");
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;  // null: opened
    } cases[] = {
        {folder + "/level.txt", nullptr},
        {folder + "/fifo", NOT_A_REGULAR_FILE},
        {folder, NOT_A_REGULAR_FILE},
        {"/dev/zero", NOT_A_REGULAR_FILE},
        {folder + "/missing.txt", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const char* reason = nullptr;
        const auto began = std::chrono::steady_clock::now();
        std::FILE* file = openDataFile(c.path.c_str(), "rb", &reason);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5)) << c.path;
        if (c.reason == nullptr) {
            ASSERT_NE(file, nullptr) << c.path << ": " << (reason ? reason : "");
            char text[8] = {};
            EXPECT_EQ(std::fread(text, 1, sizeof text, file), 5u);  // read as a file is, to its end
            EXPECT_STREQ(text, "1 2 3");
            std::fclose(file);
        } else {
            EXPECT_EQ(file, nullptr) << c.path;
            EXPECT_STREQ(reason, c.reason) << c.path;
        }
    }
}

TEST_F(FileSystem, WhatANameHolds) {
    write(folder + "/plain", "x");
    chmod((folder + "/plain").c_str(), 0640);
    write(folder + "/locked", "x");
    chmod((folder + "/locked").c_str(), 0444);
    const struct {
        std::string path;
        bool exists, regular, readOnly;
        unsigned mode;
    } cases[] = {
        {folder + "/none", false, false, false, 0},
        {folder + "/plain", true, true, false, 0640},
        {folder + "/locked", true, true, true, 0444},  // also for root, whom no permission stops
        {folder, true, false, false, 0700},
    };
    for (const auto& c : cases) {
        FileFacts facts;
        std::string reason;
        ASSERT_TRUE(lookAtFile(c.path, facts, reason)) << c.path << ": " << reason;
        EXPECT_EQ(facts.exists, c.exists) << c.path;
        EXPECT_EQ(facts.regular, c.regular) << c.path;
        EXPECT_EQ(facts.readOnly, c.readOnly) << c.path;
        EXPECT_EQ(facts.mode, c.mode) << c.path;
    }
    FileFacts facts;
    std::string reason;
    write(folder + "/file", "x");
    EXPECT_FALSE(lookAtFile(folder + "/file/below", facts, reason));
    EXPECT_EQ(reason, "Not a directory");
}

// A new file takes the permissions it is given and never a name that holds anything, which
// the caller is told apart from a failure it cannot step over.
TEST_F(FileSystem, ANewFileNeverTakesANameAlreadyThere) {
    FileFacts like;
    like.exists = true;
    like.mode = 0604;
    like.owner = geteuid();
    like.group = getegid();
    bool taken = true;
    std::string reason;
    std::FILE* file = createNewFile(folder + "/new", &like, taken, reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_FALSE(taken);
    std::fputs("bytes", file);
    EXPECT_TRUE(syncToDisk(file, reason)) << reason;
    std::fclose(file);
    struct stat status;
    ASSERT_EQ(stat((folder + "/new").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0604u);

    const struct {
        std::string path;
        bool taken;
        const char* reason;
    } refused[] = {
        {folder + "/new", true, "File exists"},
        {folder, true, "File exists"},
        {folder + "/missing/new", false, "No such file or directory"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(createNewFile(c.path, nullptr, taken, reason), nullptr) << c.path;
        EXPECT_EQ(taken, c.taken) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }

    write(folder + "/old", "old");
    EXPECT_TRUE(replaceByRename(folder + "/new", folder + "/old", reason)) << reason;
    std::ifstream in(folder + "/old");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "bytes");
    EXPECT_FALSE(replaceByRename(folder + "/new", folder + "/old", reason));
    EXPECT_EQ(reason, "No such file or directory");
}

// The end of a sparse file is a hole, told without reading it; data anywhere after the
// stream's place is not, and the place is left where it was.
TEST_F(FileSystem, ASparseFilesEnd) {
    const std::string path = folder + "/sparse";
    write(path, "16\n");
    fs::resize_file(path, 64 << 20);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(onlyHoleLeft(file));  // the data at the start is still to come
    ASSERT_EQ(readByteUnlocked(file), '1');
    ASSERT_EQ(std::fseek(file, 1 << 20, SEEK_SET), 0);
    // A file system that keeps no holes (or will not say where they are) shows the whole file
    // as data.
    const int fd = open(path.c_str(), O_RDONLY);
    const bool holesTold = lseek(fd, 0, SEEK_HOLE) < (64 << 20);
    close(fd);
    if (!holesTold) {
        std::fclose(file);
        GTEST_SKIP() << "this file system does not tell where a file's holes are";
    }
    EXPECT_TRUE(onlyHoleLeft(file));
    EXPECT_EQ(std::ftell(file), 1 << 20);
    EXPECT_EQ(readByteUnlocked(file), '\0');
    std::fclose(file);

    std::FILE* append = std::fopen(path.c_str(), "ab");
    std::fputs("x", append);
    std::fclose(append);
    file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 1 << 20, SEEK_SET);
    EXPECT_FALSE(onlyHoleLeft(file));  // one byte of data at the very end
    std::fclose(file);
}

}  // namespace
