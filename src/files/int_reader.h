// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the integers of a level file from untrusted bytes.
#pragma once

#include <cstdint>
#include <cstdio>

#include "files/data_file.h"

// Formatted extraction of a signed 32-bit integer, as a C++ text stream does it: once the
// stream has failed it stays failed, and a number that does not fit stores nothing.
class IntReader {
public:
    // Only a regular file is opened; otherwise why not is kept for the caller.
    explicit IntReader(const char* path) : file_(path ? openDataFile(path, "r", &whyNot_) : nullptr) {
        if (!path) whyNot_ = "no such level";
        if (!file_) failed_ = true;
    }
    ~IntReader() {
        if (file_) std::fclose(file_);
    }
    IntReader(const IntReader&) = delete;
    IntReader& operator=(const IntReader&) = delete;

    // The next integer, or false (and false from then on) where the text has none.
    bool read(int32_t& value);

    // Null when the file was opened.
    const char* whyNotOpened() const { return file_ ? nullptr : whyNot_; }

private:
    const char* whyNot_ = nullptr;
    std::FILE* file_;
    bool failed_ = false;
    bool atEnd_ = false;
};
