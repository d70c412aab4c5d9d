// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 of a whole file or buffer, as 64 lowercase hex digits: recordings name the level
// files they were made with, so that a replay on other levels can say so.
#pragma once

#include <string>

std::string sha256Hex(const std::string& bytes);

// The hash of a file's bytes, or an empty text with the reason when it cannot be read (not a
// regular file, larger than 1 MB, ...).
std::string sha256OfFile(const std::string& path, const char** reason = nullptr);
