// SPDX-License-Identifier: GPL-3.0-or-later
// Where the running program lies, for finding its data beside it.
#pragma once

#include <string>

// The folder that holds the running program in UTF-8, ending in a separator; empty if unknown.
std::string executableFolder();
