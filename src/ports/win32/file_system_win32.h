// SPDX-License-Identifier: GPL-3.0-or-later
// What the Windows body of the file-system seam gives the rest of the Windows layer.
#pragma once

#include <string>

// The system's own words for an error code of GetLastError, in UTF-8; "error N" where it
// has none.
std::string systemErrorText(unsigned long code);
