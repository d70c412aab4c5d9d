// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/data_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

// Opens a path only when it names a regular file, and loads a whole file into a byte vector.
// readDataFile joins the two halves: openDataFile hands it a stream, readOpenedFile measures that
// stream, holds it against the caller's limit and fills the vector, and the stream is closed
// whatever the outcome. A failure comes back as null or false, with a text for callers that pass a
// reason.
static constexpr const char* NOT_REGULAR = "not a regular file";

// The pointer is stored, not the text: strerror's buffer may be overwritten by a later call, so a
// caller that keeps the reason should copy it.
static void say(const char** reason, const char* text) {
    if (reason) *reason = text;
}

#ifdef _WIN32
std::wstring widePath(const std::string& path) { return std::filesystem::u8path(path).wstring(); }
#endif

std::FILE* openFileUtf8(const char* path, const char* mode) {
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(widePath(path).c_str(), wideMode.c_str());
#else
    return std::fopen(path, mode);
#endif
}

std::FILE* openDataFile(const char* path, const char* mode, const char** reason) {
#ifdef _WIN32
    // No FIFOs here; a stat before the open keeps folders and devices out.
    struct _stat64 status;
    if (_wstat64(widePath(path).c_str(), &status) != 0) {
        say(reason, std::strerror(errno));
        return nullptr;
    }
    if ((status.st_mode & _S_IFMT) != _S_IFREG) {
        say(reason, NOT_REGULAR);
        return nullptr;
    }
    std::FILE* file = openFileUtf8(path, mode);
    if (!file) say(reason, std::strerror(errno));
    return file;
#else
    // Opened without blocking, so that a FIFO with no writer answers at once, then looked at
    // through the descriptor itself: nothing can be swapped in between.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        say(reason, std::strerror(errno));
        return nullptr;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        say(reason, NOT_REGULAR);
        ::close(fd);
        return nullptr;
    }
    // Non-blocking mode served the open alone; the stream gets ordinary reads. After a failed
    // F_GETFL nothing is set, as -1 is no set of flags.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, mode);
    // A failed fdopen leaves the descriptor with us. The text is taken before close, which may
    // change errno.
    if (!file) {
        say(reason, std::strerror(errno));
        ::close(fd);
    }
    return file;
#endif
}

bool readOpenedFile(std::FILE* file, std::vector<unsigned char>& bytes, uint64_t maxBytes, const char** reason) {
    bytes.clear();
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    // The position at the end is the size; -1 stands for a failure of either call.
    const long size = ok ? std::ftell(file) : -1;
    ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (!ok) {
        say(reason, std::strerror(errno));
    } else if (static_cast<uint64_t>(size) > maxBytes) {
        // Decided before the resize, so an oversized file costs no memory; exactly maxBytes still
        // passes.
        say(reason, "file too large");
        ok = false;
    } else {
        try {
            bytes.resize(static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            say(reason, std::strerror(ENOMEM));
            ok = false;
        }
        // An empty file asks for 0 bytes, gets 0 and succeeds.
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
