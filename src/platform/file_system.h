// SPDX-License-Identifier: GPL-3.0-or-later
// The system's files, as the readers and the writer of files/ and the script reader of
// replay/ use them: one body for the systems with POSIX calls (Linux, and the file systems
// emscripten gives the browser and node), file_system_posix.cpp, and one for Windows,
// win32/file_system_win32.cpp. The build links the one of the system it builds for under
// every library that reads or writes a file, whichever backend the program runs on.
// Paths are UTF-8 everywhere (Windows takes them through its wide calls); a reason is the
// system's own words for what failed, never a guess.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

constexpr const char* NOT_A_REGULAR_FILE = "not a regular file";

// fopen for a path in UTF-8, whatever the system's code page.
std::FILE* openFileUtf8(const char* path, const char* mode);

// The file at path, opened with mode, when it is a regular file: a FIFO or a device put in
// place of a picture, a sound or a level would block the game in its open or its first read
// for ever, and a folder reads as nothing. Else null with the reason
// (the system's text, or NOT_A_REGULAR_FILE) in *reason when reason is given; the open itself
// never blocks on what it refuses.
std::FILE* openDataFile(const char* path, const char* mode, const char** reason = nullptr);

// What a name holds, looked at before a new file replaces it.
struct FileFacts {
    bool exists = false;
    bool regular = false;   // a regular file: not a folder, a FIFO or a device
    bool readOnly = false;  // its permissions (or read-only attribute) let no one, or not this user, write it
    // The permission bits, owner and group, for the file that replaces it, where the system
    // has them.
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

// True with the facts, also for a name that holds nothing; false with the reason when the
// name cannot be looked at.
bool lookAtFile(const std::string& path, FileFacts& facts, std::string& reason);

// Makes path, which must hold nothing yet, and opens it for writing in binary; with like's
// permissions (and owner, where the system lets this user give it) when like is given. On
// Windows it is shared for deletion, so that it can be renamed while it is open. Null with
// the reason; taken says that something is already there.
std::FILE* createNewFile(const std::string& path, const FileFacts* like, bool& taken, std::string& reason);

// Hands what the system holds of an open file's writes to the disk. False with the reason.
bool syncToDisk(std::FILE* file, std::string& reason);

// Renames from over to, which is replaced in one step where it exists. False with the reason.
bool replaceByRename(const std::string& from, const std::string& to, std::string& reason);

// Removes a file; where it cannot be, nothing is said.
void removeFile(const std::string& path);

// This process's number, and whether a process of that number no longer runs (false where
// it runs, or where the system will not say).
int processId();
bool processIsGone(int id);

// The next byte of a stream that has one reader, without taking the stream's lock.
int readByteUnlocked(std::FILE* file);

// Whether the rest of an open file, from the stream's place, is a hole that holds no data
// at all (a sparse file's end); false where it holds some or the system cannot tell. The
// stream's place is left as it was.
bool onlyHoleLeft(std::FILE* file);

// The local date and time of a moment; false where it cannot be told.
bool localTimeOf(std::time_t moment, std::tm& local);
