// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the game's data files. Only a regular file is opened: a FIFO or a device put in
// place of a picture, a sound or a level would block the game in its open or its first
// read for ever, and a folder reads as nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <string>
// A UTF-8 path as Windows' wide calls take it: their narrow ones read the ANSI code page.
std::wstring widePath(const std::string& path);
#endif

// fopen for a path in UTF-8, whatever the system's code page (Windows opens it by its wide name).
std::FILE* openFileUtf8(const char* path, const char* mode);

// The file at path when it is a regular file that can be read, else null with the reason
// (the system's text, or "not a regular file") in *reason when reason is given.
std::FILE* openDataFile(const char* path, const char* mode, const char** reason = nullptr);

// The whole of an opened file into bytes, the file left open; false with the reason when it
// cannot be read, or when it is larger than maxBytes ("file too large"), in which case
// nothing is read.
bool readOpenedFile(std::FILE* file, std::vector<unsigned char>& bytes, uint64_t maxBytes,
                    const char** reason = nullptr);

// The whole file into bytes; false with the reason when it cannot be opened or read, or when
// it is larger than maxBytes ("file too large"), in which case nothing is read.
bool readDataFile(const char* path, std::vector<unsigned char>& bytes, uint64_t maxBytes,
                  const char** reason = nullptr);
