// SPDX-License-Identifier: GPL-3.0-or-later
// Files the program writes are never written in place. The bytes go to a new file beside the
// target, which is flushed to the disk and then renamed over the target: a run that fails, is
// refused or is killed before that leaves the target as it was, and after it the target is
// the new file, with the old one's permissions. Only a regular file that may be written, or a
// name that holds nothing yet, can be a target: a FIFO, a folder, a device or a read-only file
// is refused before anything is made. A name that is a link is written through: the file it
// leads to is replaced in its own folder and the link stays. The new files a killed run left
// beside a target are removed by the next run that writes it.
#pragma once

#include <cstdio>
#include <string>

// A file being written beside its target under a name of its own.
struct PendingFile {
    std::FILE* file = nullptr;
    std::string path;    // where the bytes go until the rename
    std::string target;
    bool renamed = false;  // the target is now this file; later writes still reach it
};

// Makes the new file beside the file target names. False with the reason (the system's text,
// "not a regular file" or "the file is read-only") when it cannot be replaced.
bool beginReplacing(const std::string& target, PendingFile& pending, std::string& reason);

// Flushes what was written to the disk and renames the file over its target; the file stays
// open for more. False with the reason when a write has failed or the rename cannot be done.
bool renameIntoPlace(PendingFile& pending, std::string& reason);

// Flushes, renames (where not done yet) and closes. On a failure before the rename the new
// file is removed and the target left as it was; after it, the target holds what reached it.
bool finishReplacing(PendingFile& pending, std::string& reason);

// Closes and, where it was never renamed, removes the new file: the target stays as it was.
void abandonReplacing(PendingFile& pending);

// The whole of bytes as path, by the way above. False with the reason.
bool writeFileReplacing(const std::string& path, const std::string& bytes, std::string& reason);

// Whether path could be replaced, found out by making and removing a file beside it. False
// with the reason, as beginReplacing gives it.
bool canReplace(const std::string& path, std::string& reason);

// The name with its links followed to the file they lead to, which need not exist yet; empty
// with the reason for a link that cannot be read or a loop of links.
std::string followLinks(const std::string& path, std::string& reason);

// Whether two names reach the same file: the same name, another way to it, a link to it.
bool namesSameFile(const std::string& a, const std::string& b);
