// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_facts.h"

// Linux's values, given by position: their order must follow the members of PlatformFacts.
const PlatformFacts PLATFORM_FACTS = {
    LINUX_RECORDINGS_FOLDER, LINUX_MANUAL_NAME, LINUX_MANUAL_BEFORE_INSTALL, true, "", false, nullptr,
};
