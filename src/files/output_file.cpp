// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include "files/data_file.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* NOT_REGULAR = "not a regular file";
constexpr const char* READ_ONLY = "the file is read-only";

std::string systemReason() { return std::strerror(errno); }

// What the target was before it is replaced: the new file takes its permissions (and, where
// the system allows it, its owner), so that replacing it changes only its bytes.
struct Existing {
    bool exists = false;
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

#ifdef _WIN32
// Kept in the same mode as a plain open, but shared for deletion: a file open without it
// cannot be renamed, and the recording is renamed while it is still being written.
std::FILE* createNew(const std::string& path, const Existing&, std::string& reason) {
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

bool isReplaceable(const std::string& path, Existing& existing, std::string& reason) {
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
    if ((status.st_mode & _S_IWRITE) == 0) {  // the read-only attribute
        reason = READ_ONLY;
        return false;
    }
    existing.exists = true;
    return true;
}

int processId() { return _getpid(); }
bool processIsGone(int id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    const bool gone = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return gone;
}
void removeFile(const std::string& path) { _wremove(widePath(path).c_str()); }
bool syncToDisk(std::FILE* file) { return _commit(_fileno(file)) == 0; }
bool replaceTarget(const std::string& from, const std::string& to) {
    return MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
#else
std::FILE* createNew(const std::string& path, const Existing& existing, std::string& reason) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = systemReason();
        return nullptr;
    }
    if (existing.exists) {
        // The owner first: a change of owner may clear bits that the mode then sets again.
        // Only the system's manager may give a file away, and a user only to a group of
        // theirs; otherwise the new file stays the writer's.
        const uid_t owner = existing.owner == ::geteuid() ? static_cast<uid_t>(-1) : existing.owner;
        const gid_t group = existing.group == ::getegid() ? static_cast<gid_t>(-1) : existing.group;
        if ((owner != static_cast<uid_t>(-1) || group != static_cast<gid_t>(-1)) && ::fchown(fd, owner, group) != 0) {
            errno = 0;  // not a failure of the write
        }
        ::fchmod(fd, existing.mode);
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
// A read-only file is left as it is, also by the system's manager, whom no permission stops.
bool isReplaceable(const std::string& path, Existing& existing, std::string& reason) {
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
    if ((status.st_mode & 0222) == 0) {
        reason = READ_ONLY;
        return false;
    }
    if (::access(path.c_str(), W_OK) != 0) {
        reason = errno == EACCES ? READ_ONLY : systemReason();
        return false;
    }
    existing.exists = true;
    existing.mode = status.st_mode & 0777;
    existing.owner = status.st_uid;
    existing.group = status.st_gid;
    return true;
}

int processId() { return static_cast<int>(::getpid()); }
bool processIsGone(int id) { return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH; }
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

// The number of the process that made a new file for target (named target.tmpPID or
// target.tmpPID-N); 0 for any other name.
int writerOf(const std::string& name, const std::string& targetName) {
    const std::string prefix = targetName + ".tmp";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    long long id = 0;
    size_t i = prefix.size();
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        id = id * 10 + (name[i] - '0');
        if (id > INT_MAX) return 0;
    }
    if (i == prefix.size()) return 0;
    if (i < name.size()) {  // "-N" after the number
        if (name[i] != '-' || i + 1 == name.size()) return 0;
        for (++i; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return 0;
        }
    }
    return static_cast<int>(id);
}

// A run killed while it wrote (kill -9, a power cut) leaves its new file beside the target;
// the next run to write the target removes those whose process is gone. A live process's
// file is being written: it stays.
void removeLeftovers(const std::string& target) {
    const fs::path path = fs::u8path(target);
    const std::string targetName = path.filename().u8string();
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const int writer = writerOf(entry->path().filename().u8string(), targetName);
        if (writer <= 0 || writer == processId() || !processIsGone(writer)) continue;
        std::error_code ignored;
        if (fs::is_regular_file(entry->symlink_status(ignored))) fs::remove(entry->path(), ignored);
    }
}

}  // namespace

std::string followLinks(const std::string& path, std::string& reason) {
    if (path.empty()) {
        reason = std::strerror(ENOENT);
        return {};
    }
    fs::path name = fs::u8path(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(name, error))) return name.u8string();
        const fs::path link = fs::read_symlink(name, error);
        if (error) {
            reason = error.message();
            return {};
        }
        name = link.is_absolute() ? link : name.parent_path() / link;
    }
    reason = std::strerror(ELOOP);
    return {};
}

bool beginReplacing(const std::string& name, PendingFile& pending, std::string& reason) {
    pending = PendingFile{};
    // A link stays a link: the file it leads to is replaced, beside itself.
    const std::string target = followLinks(name, reason);
    if (target.empty()) return false;
    Existing existing;
    if (!isReplaceable(target, existing, reason)) return false;
    removeLeftovers(target);
    // The process's number keeps two runs apart; a name left by a killed run is stepped over.
    const std::string base = target + ".tmp" + std::to_string(processId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        std::FILE* file = createNew(path, existing, reason);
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
