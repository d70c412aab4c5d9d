// SPDX-License-Identifier: GPL-3.0-or-later
// No program file to look beside: the data is looked for where the run stands.
#include "platform/folder.h"

std::string executableFolder() { return {}; }
