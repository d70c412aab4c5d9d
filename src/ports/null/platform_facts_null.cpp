// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_facts.h"

// The headless platform stands for the Linux desktop: its tests read the same --help and
// options screen.
const PlatformFacts PLATFORM_FACTS = {
    LINUX_RECORDINGS_FOLDER, LINUX_MANUAL_NAME, LINUX_MANUAL_BEFORE_INSTALL, true, "", false, nullptr,
};
