// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry on Windows: the game itself is shared by every platform. The words of
// the command line are read in UTF-16 and handed on in UTF-8, so that a recording's path
// may name any folder. --help, --version and a bad option write to the console the game was
// started from, and where there is none they are shown in a box.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "ports/win32/win32_backend.h"
#include "shell/entry.h"
#include "shell/options.h"

namespace {

bool writable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A program of the window subsystem gets no console of its own. Output already sent
// somewhere (a pipe, a file) stays there; otherwise it goes to the parent's console, if any.
bool attachConsole() {
    if (writable(GetStdHandle(STD_OUTPUT_HANDLE)) || writable(GetStdHandle(STD_ERROR_HANDLE))) return true;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    return true;
}

std::vector<std::string> commandLineWords() {
    std::vector<std::string> words;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) words.push_back(utf8FromWide(wide[i]));
        LocalFree(wide);
    }
    if (words.empty()) words.emplace_back("trovenza");
    return words;
}

std::string readBack(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[512];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

static int runWithOptions() {
    const bool console = attachConsole();
    std::vector<std::string> words = commandLineWords();
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const wchar_t* wideOptions = _wgetenv(L"TROVENZA_OPTIONS");
    const std::string environmentOptions = utf8FromWide(wideOptions);

    // Without a console the answer is gathered and shown in a box.
    std::FILE* gathered = console ? nullptr : std::tmpfile();
    std::FILE* out = gathered != nullptr ? gathered : stdout;
    std::FILE* err = gathered != nullptr ? gathered : stderr;
    const OptionsOutcome outcome =
        readProgramOptions(static_cast<int>(words.size()), argv.data(),
                           wideOptions != nullptr ? environmentOptions.c_str() : nullptr, out, err);
    if (outcome != OptionsOutcome::Run && gathered != nullptr) {
        const std::string text = readBack(gathered);
        showMessageBox(nullptr, text.c_str(), "Trovenza",
                       outcome == OptionsOutcome::ExitOk ? BOX_ICON_INFORMATION : BOX_ICON_EXCLAMATION);
    }
    if (gathered != nullptr) std::fclose(gathered);
    if (outcome == OptionsOutcome::ExitOk) return 0;
    if (outcome == OptionsOutcome::ExitUsage) return USAGE_EXIT_CODE;
    return runGame();
}

// Nothing thrown ends the program by an abort: it is one line and a failed run.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return runWithOptions();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trovenza: %s\n", error.what());
        return SETUP_FAILED_EXIT_CODE;
    }
}
