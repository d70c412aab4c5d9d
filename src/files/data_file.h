// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the game's data files whole. The open itself, of a regular file only, is the
// system's (openDataFile in platform/file_system.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/file_system.h"  // openDataFile and openFileUtf8, for the readers that open a file themselves

// The whole of an opened file into bytes, the file left open; false with the reason when it
// cannot be read, or when it is larger than maxBytes ("file too large"), in which case
// nothing is read.
bool readOpenedFile(std::FILE* file, std::vector<unsigned char>& bytes, uint64_t maxBytes,
                    const char** reason = nullptr);

// The whole file into bytes; false with the reason when it cannot be opened or read, or when
// it is larger than maxBytes ("file too large"), in which case nothing is read.
bool readDataFile(const char* path, std::vector<unsigned char>& bytes, uint64_t maxBytes,
                  const char** reason = nullptr);
