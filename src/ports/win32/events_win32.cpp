// SPDX-License-Identifier: GPL-3.0-or-later
// The thread's message queue, the quit request and the window title.
#include <windows.h>

#include "platform/gl_window.h"
#include "platform/platform.h"
#include "ports/win32/win32_backend.h"

// At most one message per call, for every window of the thread. The system hands out
// WM_QUIT only once no other message waits.
PumpResult pumpMessage(int& exitCode) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return PumpResult::Empty;
    if (message.message == WM_QUIT) {
        exitCode = static_cast<int>(message.wParam);
        return PumpResult::Quit;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return PumpResult::Dispatched;
}

void postQuit(int exitCode) { PostQuitMessage(exitCode); }

void setWindowTitle(void* window, const char* title) {
    if (window != nullptr) SetWindowTextA(static_cast<HWND>(window), title);
}

// At most a tenth of a second: the keyboard, taken by DirectInput for exclusive use, may
// send the window no message for a key, and the pause reads it only when a frame is drawn.
constexpr uint32_t LONGEST_WAIT_MS = 100;

// A change of the keyboard's keys ends the wait too, with no message: the frame that follows
// reads it.
bool waitForMessage(uint32_t timeoutMs) {
    if (timeoutMs > LONGEST_WAIT_MS) timeoutMs = LONGEST_WAIT_MS;
    HANDLE news = static_cast<HANDLE>(keyboardNews());
    const DWORD handles = news != nullptr ? 1 : 0;
    return MsgWaitForMultipleObjects(handles, &news, FALSE, timeoutMs, QS_ALLINPUT) == WAIT_OBJECT_0 + handles;
}

bool windowMinimised() {
    return g_window != nullptr && g_window->window != nullptr && IsIconic(static_cast<HWND>(g_window->window));
}

bool windowHasFocus() {
    return g_window != nullptr && g_window->window != nullptr && GetForegroundWindow() == g_window->window;
}
