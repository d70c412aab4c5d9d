/*
 * Puts the new bytes in a file beside the target, flushes and closes it, then renames it over the
 * target, so path names either the old content or the new. A step that goes wrong leaves through
 * fail, which words the reason and removes the temporary file if there is one. syncFolder comes
 * last, after the swap.
 */
#include "files/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool fail(std::string& reason, const char* step, int error, const std::string& temporary) {
    reason = std::string(step) + ": " + std::strerror(error);
    if (!temporary.empty()) unlink(temporary.c_str());
    return false;
}

// The folder, so that the rename itself reaches the disk; a failure here loses nothing.
void syncFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "a" gives ".", "/a" gives "/" and "d/a" gives "d".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& reason) {
    mode_t mode = 0644;
    struct stat old;
    if (stat(path.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return fail(reason, "not a regular file", EISDIR, {});
        mode = old.st_mode & 07777;
    }

    // In the same folder, because rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return fail(reason, "cannot create a temporary file", errno, {});
    // mkstemp makes the file with mode 0600, which would otherwise stay after the rename.
    fchmod(fd, mode);

    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Kept before close, which may change errno. A write that returns 0 sets no errno, so
            // it counts as EIO.
            const int error = n < 0 ? errno : EIO;
            close(fd);
            return fail(reason, "cannot write", error, temporary);
        }
        written += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        return fail(reason, "cannot flush to disk", error, temporary);
    }
    if (close(fd) != 0) return fail(reason, "cannot close", errno, temporary);
    if (rename(temporary.c_str(), path.c_str()) != 0) return fail(reason, "cannot replace the file", errno, temporary);
    syncFolder(path);
    return true;
}
