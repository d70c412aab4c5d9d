// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/output_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_system.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* READ_ONLY = "the file is read-only";

std::string systemReason() { return std::strerror(errno); }

// A name that holds nothing yet, or a regular file: anything else (a FIFO would block the
// writer, a device such as /dev/full is no place for a file) is refused, and so is a
// read-only file. What is there is kept in existing: the new file takes its permissions
// (and, where the system allows it, its owner), so that replacing it changes only its bytes.
bool isReplaceable(const std::string& path, FileFacts& existing, std::string& reason) {
    if (!lookAtFile(path, existing, reason)) return false;
    if (!existing.exists) return true;
    if (!existing.regular) {
        reason = NOT_A_REGULAR_FILE;
        return false;
    }
    if (existing.readOnly) {
        reason = READ_ONLY;
        return false;
    }
    return true;
}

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
    return syncToDisk(file, reason);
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
    FileFacts existing;
    if (!isReplaceable(target, existing, reason)) return false;
    removeLeftovers(target);
    // The process's number keeps two runs apart; a name left by a killed run is stepped over.
    const std::string base = target + ".tmp" + std::to_string(processId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        bool taken = false;
        std::FILE* file = createNewFile(path, &existing, taken, reason);
        if (file != nullptr) {
            pending.file = file;
            pending.path = path;
            pending.target = target;
            return true;
        }
        if (!taken) return false;
    }
    return false;
}

bool renameIntoPlace(PendingFile& pending, std::string& reason) {
    if (!flushToDisk(pending.file, reason)) return false;
    if (pending.renamed) return true;
    if (!replaceByRename(pending.path, pending.target, reason)) return false;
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
