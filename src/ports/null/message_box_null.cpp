// SPDX-License-Identifier: GPL-3.0-or-later
// Headless: there is no dialog, only the line on stderr.
#include "platform/message_box.h"

void showDialog(void*, const char*, const char*, unsigned) {}
