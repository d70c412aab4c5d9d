// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_facts.h"

// --help reads as on Linux, whose manual the source comes with. The page keeps its own full
// screen, and plays only the recordings packaged at demos/.
const PlatformFacts PLATFORM_FACTS = {
    LINUX_RECORDINGS_FOLDER, LINUX_MANUAL_NAME, LINUX_MANUAL_BEFORE_INSTALL, false, "demos", true, nullptr,
};
