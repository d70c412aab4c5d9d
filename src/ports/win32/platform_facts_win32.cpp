// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_facts.h"

// The settings file and the rest are told in the README beside the program.
const PlatformFacts PLATFORM_FACTS = {
    "%APPDATA%\\Trovenza\\recordings",
    "README.txt",
    "",
    true,
    "",
    false,
};
