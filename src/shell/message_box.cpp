#include "platform/message_box.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void showMessageBox(void* owner, const char* text, const char* caption, unsigned style) {
    showMessageBox(owner, text, caption, style, nullptr);
}

void showMessageBox(void* owner, const char* text, const char* caption, unsigned style, const char* detail) {
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "";
    if (detail != nullptr)
        std::fprintf(stderr, "%s: %s (%s)\n", caption, text, detail);
    else
        std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);

    const char* noDialogs = std::getenv("TROVENZA_NO_DIALOGS");
    if (noDialogs != nullptr && std::strcmp(noDialogs, "1") == 0) return;
    // The platform's handlers only ask the main loop to end, and it does not run while the
    // box waits: a terminate or an interrupt then ends the program at once.
    void (*const previousTerm)(int) = std::signal(SIGTERM, SIG_DFL);
    void (*const previousInt)(int) = std::signal(SIGINT, SIG_DFL);
    showDialog(owner, text, caption, style);
    if (previousTerm != SIG_ERR) std::signal(SIGTERM, previousTerm);
    if (previousInt != SIG_ERR) std::signal(SIGINT, previousInt);
}
