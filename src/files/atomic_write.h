// Replacing a file whole or not at all: a crash, a full disk or a failed write leaves the old
// file as it was.
#pragma once

#include <string>

// Writes bytes to a temporary file beside path, flushes it to the disk, then renames it over
// path. False with reason set when any step fails; the temporary file is then removed. A new
// file gets the mode 0644; a replaced one keeps its mode.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& reason);
