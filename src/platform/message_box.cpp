// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Both forms end in the five-argument one, which writes the stderr line first and then, unless the
// environment forbids it, hands over to the platform's showDialog.
void showMessageBox(void* owner, const char* text, const char* caption, unsigned style) {
    showMessageBox(owner, text, caption, style, nullptr);
}

void showMessageBox(void* owner, const char* text, const char* caption, unsigned style, const char* detail) {
    // Passing null to a %s conversion is undefined, so null becomes empty text.
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "";
    if (detail != nullptr)
        std::fprintf(stderr, "%s: %s (%s)\n", caption, text, detail);
    else
        std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);

    // Only the exact value "1" suppresses the box; "0" or an empty value still shows it.
    const char* noDialogs = std::getenv("TROVENZA_NO_DIALOGS");
    if (noDialogs != nullptr && std::strcmp(noDialogs, "1") == 0) return;
    showDialog(owner, text, caption, style);
}
