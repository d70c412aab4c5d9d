// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/data_file.h"

#include <cerrno>
#include <cstring>
#include <new>

// Loads a whole file into a vector: readDataFile opens the path and closes it again, while
// readOpenedFile measures the stream, checks the limit and reads, and a failure in either leaves
// the vector empty.
static void say(const char** reason, const char* text) {
    if (reason) *reason = text;
}

bool readOpenedFile(std::FILE* file, std::vector<unsigned char>& bytes, uint64_t maxBytes, const char** reason) {
    bytes.clear();
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    // A failed seek gives -1 here, which skips the seek back below, so errno still belongs to the
    // first call that failed.
    const long size = ok ? std::ftell(file) : -1;
    ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (!ok) {
        say(reason, std::strerror(errno));
    } else if (static_cast<uint64_t>(size) > maxBytes) {
        say(reason, "file too large");
        ok = false;
    } else {
        try {
            bytes.resize(static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            say(reason, std::strerror(ENOMEM));
            ok = false;
        }
        // An empty file asks for 0 bytes and gets 0, so it succeeds with an empty vector.
        if (ok && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            say(reason, std::ferror(file) ? std::strerror(errno) : "file shortened while read");
            ok = false;
        }
    }
    if (!ok) bytes.clear();
    return ok;
}

bool readDataFile(const char* path, std::vector<unsigned char>& bytes, uint64_t maxBytes, const char** reason) {
    bytes.clear();
    std::FILE* file = openDataFile(path, "rb", reason);
    if (!file) return false;
    const bool ok = readOpenedFile(file, bytes, maxBytes, reason);
    std::fclose(file);
    return ok;
}
