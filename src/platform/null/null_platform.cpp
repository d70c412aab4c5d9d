// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/null/null_platform.h"

NullPlatform g_nullPlatform;

void resetNullPlatform() {
    g_nullPlatform = NullPlatform{};
    g_nullPlatform.window.create("Trovenza", 800, 600, 16, false);
    g_window = &g_nullPlatform.window;
}
