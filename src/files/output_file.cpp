#include "files/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "files/data_file.h"

namespace {

constexpr const char* NOT_REGULAR = "not a regular file";

std::string systemReason() { return std::strerror(errno); }

#ifdef _WIN32
// Kept in the same mode as a plain open, but shared for deletion: a file open without it
// cannot be renamed, and the recording is renamed while it is still being written.
std::FILE* createNew(const std::string& path, std::string& reason) {
    HANDLE handle = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        errno = code == ERROR_FILE_EXISTS ? EEXIST
                : code == ERROR_ACCESS_DENIED ? EACCES
                : code == ERROR_PATH_NOT_FOUND ? ENOENT
                : EIO;
        reason = systemReason();
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (file == nullptr) {
        reason = systemReason();
        if (fd >= 0) _close(fd); else CloseHandle(handle);
        DeleteFileW(widePath(path).c_str());
    }
    return file;
}

bool isReplaceable(const std::string& path, std::string& reason) {
    struct _stat64 status;
    if (_wstat64(widePath(path).c_str(), &status) != 0) {
        if (errno == ENOENT) return true;
        reason = systemReason();
        return false;
    }
    if ((status.st_mode & _S_IFMT) != _S_IFREG) {
        reason = NOT_REGULAR;
        return false;
    }
    return true;
}

int processId() { return _getpid(); }
void removeFile(const std::string& path) { _wremove(widePath(path).c_str()); }
bool syncToDisk(std::FILE* file) { return _commit(_fileno(file)) == 0; }
bool replaceTarget(const std::string& from, const std::string& to) {
    return MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
#else
std::FILE* createNew(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = systemReason();
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        reason = systemReason();
        ::close(fd);
        ::unlink(path.c_str());
    }
    return file;
}

// A name that holds nothing yet, or a regular file: anything else (a FIFO would block the
// writer, a device such as /dev/full is no place for a file) is refused.
bool isReplaceable(const std::string& path, std::string& reason) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return true;
        reason = systemReason();
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = NOT_REGULAR;
        return false;
    }
    return true;
}

int processId() { return static_cast<int>(::getpid()); }
void removeFile(const std::string& path) { std::remove(path.c_str()); }
bool syncToDisk(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }
bool replaceTarget(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}
#endif

// Flushes the stream and the system's cache. A write that failed earlier has left its mark
// on the stream even when this flush has nothing more to write.
bool flushToDisk(std::FILE* file, std::string& reason) {
    if (std::fflush(file) != 0) {
        reason = systemReason();
        return false;
    }
    if (std::ferror(file)) {
        reason = "a write failed";
        return false;
    }
    if (!syncToDisk(file)) {
        reason = systemReason();
        return false;
    }
    return true;
}

}  // namespace

bool beginReplacing(const std::string& target, PendingFile& pending, std::string& reason) {
    pending = PendingFile{};
    if (!isReplaceable(target, reason)) return false;
    // The process's number keeps two runs apart; a name left by a killed run is stepped over.
    const std::string base = target + ".tmp" + std::to_string(processId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        std::FILE* file = createNew(path, reason);
        if (file != nullptr) {
            pending.file = file;
            pending.path = path;
            pending.target = target;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool renameIntoPlace(PendingFile& pending, std::string& reason) {
    if (!flushToDisk(pending.file, reason)) return false;
    if (pending.renamed) return true;
    if (!replaceTarget(pending.path, pending.target)) {
        reason = systemReason();
        return false;
    }
    pending.renamed = true;
    return true;
}

bool finishReplacing(PendingFile& pending, std::string& reason) {
    if (pending.file == nullptr) return true;
    bool ok = renameIntoPlace(pending, reason);
    if (std::fclose(pending.file) != 0 && ok) {
        reason = systemReason();
        ok = false;
    }
    pending.file = nullptr;
    if (!pending.renamed) removeFile(pending.path);
    return ok;
}

void abandonReplacing(PendingFile& pending) {
    if (pending.file == nullptr) return;
    std::fclose(pending.file);
    pending.file = nullptr;
    if (!pending.renamed) removeFile(pending.path);
}

bool writeFileReplacing(const std::string& path, const std::string& bytes, std::string& reason) {
    PendingFile pending;
    if (!beginReplacing(path, pending, reason)) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), pending.file) != bytes.size()) {
        reason = systemReason();
        abandonReplacing(pending);
        return false;
    }
    return finishReplacing(pending, reason);
}

bool canReplace(const std::string& path, std::string& reason) {
    PendingFile pending;
    if (!beginReplacing(path, pending, reason)) return false;
    abandonReplacing(pending);
    return true;
}

bool namesSameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::equivalent(fs::u8path(a), fs::u8path(b), error)) return true;  // both there: the same file, however reached
    // One or both not made yet: the same name once the links of the folders are followed.
    const auto full = [](const std::string& path, std::error_code& failed) {
        const fs::path absolute = fs::absolute(fs::u8path(path), failed);
        return failed ? absolute : fs::weakly_canonical(absolute, failed);
    };
    std::error_code errorA, errorB;
    const fs::path fullA = full(a, errorA);
    const fs::path fullB = full(b, errorB);
    return !errorA && !errorB && fullA == fullB;
}
