// SPDX-License-Identifier: GPL-3.0-or-later
// The system's files through POSIX calls: Linux, and emscripten's file systems in the
// browser and under node.
#include "platform/file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::FILE* openFileUtf8(const char* path, const char* mode) { return std::fopen(path, mode); }

std::FILE* openDataFile(const char* path, const char* mode, const char** reason) {
    // Opened without blocking, so that a FIFO with no writer answers at once, then looked at
    // through the descriptor itself: nothing can be swapped in between.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (reason) *reason = std::strerror(errno);
        return nullptr;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (reason) *reason = NOT_A_REGULAR_FILE;
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) {
        if (reason) *reason = std::strerror(errno);
        ::close(fd);
    }
    return file;
}

// A read-only file is read-only also to the system's manager, whom no permission stops.
bool lookAtFile(const std::string& path, FileFacts& facts, std::string& reason) {
    facts = FileFacts{};
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return true;
        reason = std::strerror(errno);
        return false;
    }
    facts.exists = true;
    facts.regular = S_ISREG(status.st_mode);
    facts.mode = status.st_mode & 0777;
    facts.owner = status.st_uid;
    facts.group = status.st_gid;
    if (!facts.regular) return true;
    if ((status.st_mode & 0222) == 0) {
        facts.readOnly = true;
    } else if (::access(path.c_str(), W_OK) != 0) {
        if (errno != EACCES) {
            reason = std::strerror(errno);
            return false;
        }
        facts.readOnly = true;
    }
    return true;
}

std::FILE* createNewFile(const std::string& path, const FileFacts* like, bool& taken, std::string& reason) {
    taken = false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        taken = errno == EEXIST;
        reason = std::strerror(errno);
        return nullptr;
    }
    if (like != nullptr && like->exists) {
        // The owner first: a change of owner may clear bits that the mode then sets again.
        // Only the system's manager may give a file away, and a user only to a group of
        // theirs; otherwise the new file stays the writer's.
        const uid_t owner = like->owner == ::geteuid() ? static_cast<uid_t>(-1) : like->owner;
        const gid_t group = like->group == ::getegid() ? static_cast<gid_t>(-1) : like->group;
        if (owner != static_cast<uid_t>(-1) || group != static_cast<gid_t>(-1)) {
            if (::fchown(fd, owner, group) != 0) errno = 0;  // not a failure of the write
        }
        ::fchmod(fd, like->mode);
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        ::close(fd);
        ::unlink(path.c_str());
    }
    return file;
}

bool syncToDisk(std::FILE* file, std::string& reason) {
    if (::fsync(::fileno(file)) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

bool replaceByRename(const std::string& from, const std::string& to, std::string& reason) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

void removeFile(const std::string& path) { std::remove(path.c_str()); }

int processId() { return static_cast<int>(::getpid()); }
bool processIsGone(int id) { return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH; }

int readByteUnlocked(std::FILE* file) { return getc_unlocked(file); }

bool onlyHoleLeft(std::FILE* file) {
#ifdef SEEK_DATA
    const int fd = ::fileno(file);
    const off_t streamAt = ::ftello(file);
    const off_t fdAt = ::lseek(fd, 0, SEEK_CUR);
    if (streamAt < 0 || fdAt < 0) return false;
    const bool hole = ::lseek(fd, streamAt, SEEK_DATA) < 0 && errno == ENXIO;
    ::lseek(fd, fdAt, SEEK_SET);
    return hole;
#else
    (void)file;
    return false;
#endif
}

bool localTimeOf(std::time_t moment, std::tm& local) { return ::localtime_r(&moment, &local) != nullptr; }
