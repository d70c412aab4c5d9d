// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of a message box on Windows, with the program's caption and icon. The texts are
// UTF-8 and are shown through the wide call, so that the accents, the inverted marks and a
// folder's name in any script come out as written.
#include <windows.h>

#include "platform/message_box.h"
#include "ports/win32/win32_backend.h"

void showDialog(void* owner, const char* text, const char* caption, unsigned style) {
    MessageBoxW(static_cast<HWND>(owner), wideFromUtf8(text).c_str(), wideFromUtf8(caption).c_str(), style);
}
