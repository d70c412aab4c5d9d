// Headless: a message box is one line on stderr, "caption: text".
#include <cstdio>

#include "platform/message_box.h"

void showMessageBox(void*, const char* text, const char* caption, unsigned) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
}
