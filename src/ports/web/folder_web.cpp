// SPDX-License-Identifier: GPL-3.0-or-later
// The data is packaged with the program and laid out at the root of its file system, where
// the program itself is taken to live.
#include "platform/platform.h"

std::string executableFolder() { return "/"; }
