// SPDX-License-Identifier: GPL-3.0-or-later
// The window on Windows: class, full-screen pop-up, pixel format and WGL context, and the
// window procedure that answers size, close and the screen saver. Unless the display is
// switched, the window is a borderless one over the whole monitor or a resizable one, and
// changes between the two when the shell's display asks.
#include <windows.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <tuple>

#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "ports/win32/win32_backend.h"
#include "platform/window_pixels.h"
#include "platform/window_port.h"

namespace {

// Asked for by every creation. The first four fields are fixed; the rest are written by
// the first creation that gets as far as having a window.
PIXELFORMATDESCRIPTOR pixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR), 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA,
    0,                 // colour depth
    0, 0, 0, 0, 0, 0,  // red, green and blue bits and shifts
    0, 0,              // alpha bits and shift
    0, 0, 0, 0, 0,     // accumulation buffer
    0,                 // depth buffer
    0, 0,              // stencil, auxiliary buffers
    0, 0, 0, 0, 0};    // main plane, reserved, layer masks
bool pixelFormatCompleted = false;

// The window was made for a display switched to 800 x 600: it keeps that kind.
bool madeSwitched = false;
// The viewport follows the client area (the picture stretched over the window).
bool following = false;
// Where the window goes back to when full screen ends (outer rectangle).
RECT windowedPlace = {0, 0, 0, 0};
// The size the player last gave the window, at 100 %, not yet taken.
bool playerSized = false;
int playerWidth = 0;
int playerHeight = 0;

constexpr DWORD WINDOWED_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD POPUP_STYLE = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr int PENGUIN_ICON = 1;  // the program's icon resource

constexpr UINT WM_DPICHANGED_MESSAGE = 0x02E0;  // WM_DPICHANGED, by its published value

// Not on a switched display: the window may move, take any size and change its kind.
bool switchable() { return !madeSwitched; }

void completePixelFormat(BYTE bits) {
    if (pixelFormatCompleted) return;
    pixelFormat.cColorBits = bits;
    pixelFormat.cDepthBits = 32;
    pixelFormat.iLayerType = PFD_MAIN_PLANE;
    pixelFormatCompleted = true;
}

void windowError(const char* text, unsigned icon) { showMessageBox(nullptr, text, "ERROR", BOX_OK | icon); }

HWND hwnd(void* handle) { return static_cast<HWND>(handle); }
HDC hdc(void* handle) { return static_cast<HDC>(handle); }
HGLRC hglrc(void* handle) { return static_cast<HGLRC>(handle); }

// wglGetProcAddress answers 0, 1, 2, 3 or -1 for a name it does not have.
void* glProc(const char* name) {
    const auto found = reinterpret_cast<intptr_t>(wglGetProcAddress(name));
    if (found >= -1 && found <= 3) return nullptr;
    return reinterpret_cast<void*>(found);
}

RECT monitorRect(HWND window) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return info.rcMonitor;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The window's dots per inch (96 at 100 %), from the call that Windows 10 has and older
// systems lack.
UINT windowDpi(HWND window) {
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto call = reinterpret_cast<GetDpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    const UINT dpi = call != nullptr ? call(window) : 0;
    return dpi != 0 ? dpi : 96;
}

// The outer rectangle of a window whose client area is the window's size (800 x 600 unless the
// player chose another) at 100 %, as large again on a scaled monitor, centred there.
RECT centredWindowRect(HWND window, int clientWidth, int clientHeight) {
    const LONG dpi = static_cast<LONG>(windowDpi(window));
    RECT place = {0, 0, MulDiv(clientWidth, dpi, 96), MulDiv(clientHeight, dpi, 96)};
    AdjustWindowRectEx(&place, WINDOWED_STYLE, FALSE, 0);
    const RECT screen = monitorRect(window);
    const LONG w = place.right - place.left;
    const LONG h = place.bottom - place.top;
    const LONG x = screen.left + (screen.right - screen.left - w) / 2;
    const LONG y = screen.top + (screen.bottom - screen.top - h) / 2;
    return RECT{x, y, x + w, y + h};
}

// Set while the game itself moves or sizes the window: that is no size the player chose.
bool placing = false;

void placeWindow(HWND window, DWORD style, const RECT& place) {
    placing = true;
    SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(style | WS_VISIBLE));
    SetWindowPos(window, HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    placing = false;
}

// A window the player sized is kept for the next run, in pixels at 100 %.
void keepWindowSize(HWND window, int width, int height) {
    const int dpi = static_cast<int>(windowDpi(window));
    const int w = MulDiv(width, 96, dpi);
    const int h = MulDiv(height, 96, dpi);
    static int keptWidth = 0;
    static int keptHeight = 0;
    if (w == keptWidth && h == keptHeight) return;
    keptWidth = w;
    keptHeight = h;
    playerWidth = w;
    playerHeight = h;
    playerSized = true;
}

// The penguin in the title bar and the task bar, big and small; the class keeps its icon.
void setPenguinIcon(HWND window, HINSTANCE instance) {
    for (const auto& [which, w, h] : {std::tuple{ICON_BIG, SM_CXICON, SM_CYICON},
                                      std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
        HANDLE icon = LoadImageA(instance, MAKEINTRESOURCEA(PENGUIN_ICON), IMAGE_ICON, GetSystemMetrics(w),
                                 GetSystemMetrics(h), LR_DEFAULTCOLOR | LR_SHARED);
        if (icon != nullptr) SendMessageA(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }
}

// The window reaches its object through g_window, not through the handle it is given:
// the system calls this during CreateWindowExA, before the handle is stored.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // Scaled, the frame keeps its own 800 x 600 viewport; the next present reads the size.
        if (g_window != nullptr && (following || madeSwitched)) g_window->resize(LOWORD(lParam), HIWORD(lParam));
        if (g_window != nullptr && switchable() && !g_window->fullscreen && !placing && wParam == SIZE_RESTORED)
            keepWindowSize(window, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_DPICHANGED_MESSAGE:
        // Moved to a monitor of another scale: a window takes the size the system proposes.
        if (!switchable()) break;
        if (g_window != nullptr && !g_window->fullscreen) {
            const RECT* proposed = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, proposed->left, proposed->top, proposed->right - proposed->left,
                         proposed->bottom - proposed->top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_DISPLAYCHANGE:
        // The screen took another size: the scaled full screen covers the monitor again.
        if (switchable() && g_window != nullptr && g_window->fullscreen)
            placeWindow(window, POPUP_STYLE, monitorRect(window));
        break;
    case WM_SYSCHAR:
        if (switchable() && wParam == VK_RETURN) return 0;  // Alt+Enter is ours: no menu beep
        break;
    case WM_CLOSE:
        // kill destroys the window itself; the default processing would do it twice.
        if (g_window != nullptr) g_window->kill();
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The mode enterFullscreen asks for: the current one at 800 x 600, whatever size the window
// asks for, depth and refresh kept. False when the current one cannot be read.
bool switchedModeRecord(DEVMODEA& mode) {
    mode = DEVMODEA{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return false;
    mode.dmPelsWidth = FRAME_WIDTH;
    mode.dmPelsHeight = FRAME_HEIGHT;
    return true;
}

// The system's own test of the change enterFullscreen would make, the display left as it is.
bool switchedModeOffered() {
    DEVMODEA mode;
    return switchedModeRecord(mode) && ChangeDisplaySettingsA(&mode, CDS_TEST) == DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

WindowAbilities windowAbilities() { return WindowAbilities{false, true, true, false, switchedModeOffered()}; }

bool openWindow(WindowKind kind, int windowedWidth, int windowedHeight, uint8_t bits) {
    GLWindow& w = *g_window;
    w.instance = GetModuleHandleA(nullptr);

    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = static_cast<HINSTANCE>(w.instance);
    windowClass.hIcon = LoadIcon(nullptr, IDI_HAND);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = w.className;
    if (!RegisterClassA(&windowClass)) {
        windowError("Fallo al registrar la ventana.", BOX_ICON_INFORMATION);
        return false;
    }

    // Scaled, full screen is a borderless window over the monitor: no mode change.
    madeSwitched = kind == WindowKind::SwitchedMode;
    following = false;
    playerSized = false;
    DWORD style = WINDOWED_STYLE;
    if (kind != WindowKind::Windowed) {
        style = POPUP_STYLE;
        if (madeSwitched) w.enterFullscreen();
        ShowCursor(FALSE);
    }

    w.window = CreateWindowExA(0, w.className, w.className, style, 0, 0, w.width, w.height, nullptr, nullptr,
                               static_cast<HINSTANCE>(w.instance), nullptr);
    if (w.window == nullptr) {
        w.kill();
        windowError("Fallo al crear la ventana.", BOX_ICON_INFORMATION);
        return false;
    }

    if (switchable()) {
        // Placed before it is shown: over the monitor it was made on, or centred there with
        // the client area asked for.
        windowedPlace = centredWindowRect(hwnd(w.window), windowedWidth, windowedHeight);
        const RECT place = kind != WindowKind::Windowed ? monitorRect(hwnd(w.window)) : windowedPlace;
        SetWindowPos(hwnd(w.window), nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    setPenguinIcon(hwnd(w.window), static_cast<HINSTANCE>(w.instance));

    completePixelFormat(bits);

    w.deviceContext = GetDC(hwnd(w.window));
    if (w.deviceContext == nullptr) {
        w.kill();
        windowError("No se puede crear un Device Context.", BOX_ICON_EXCLAMATION);
        return false;
    }
    int format = ChoosePixelFormat(hdc(w.deviceContext), &pixelFormat);
    if (format == 0) {
        w.kill();
        windowError("No se puede encontrar un formato de pixel adecuado.", BOX_ICON_EXCLAMATION);
        return false;
    }
    if (!SetPixelFormat(hdc(w.deviceContext), format, &pixelFormat)) {
        w.kill();
        windowError("No se puede poner el formato de pixel.", BOX_ICON_EXCLAMATION);
        return false;
    }
    w.renderContext = wglCreateContext(hdc(w.deviceContext));
    if (w.renderContext == nullptr) {
        w.kill();
        windowError("No se puede crear un rendering context.", BOX_ICON_EXCLAMATION);
        return false;
    }
    if (!wglMakeCurrent(hdc(w.deviceContext), hglrc(w.renderContext))) {
        w.kill();
        windowError("No se puede activar el rendering context.", BOX_ICON_EXCLAMATION);
        return false;
    }
    return true;
}

// The primary monitor's work area less a window's frame, at 100 %.
bool usableWindowArea(int& width, int& height) {
    RECT work;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return false;
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WINDOWED_STYLE, FALSE, 0);
    HDC screen = GetDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    if (dpi <= 0) dpi = 96;
    width = MulDiv(work.right - work.left, 96, dpi) - (frame.right - frame.left);
    height = MulDiv(work.bottom - work.top, 96, dpi) - (frame.bottom - frame.top);
    return width > 0 && height > 0;
}

void showWindow() {
    HWND window = hwnd(g_window->window);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
}

void drawableSize(int& width, int& height) {
    RECT client = {0, 0, 0, 0};
    if (g_window != nullptr && g_window->window != nullptr) GetClientRect(hwnd(g_window->window), &client);
    width = client.right;
    height = client.bottom;
}

void followDrawable(bool on) {
    following = on;
    if (!on || g_window == nullptr || g_window->window == nullptr) return;
    RECT client;
    if (GetClientRect(hwnd(g_window->window), &client)) g_window->resize(client.right, client.bottom);
}

void* glEntryPoint(const char* name) { return glProc(name); }

// The swap interval goes through the driver's WGL_EXT_swap_control where it has one.
void setSwapInterval(int interval) {
    using SwapInterval = BOOL(WINAPI*)(int);
    const auto set = reinterpret_cast<SwapInterval>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (set != nullptr) set(interval);
}

void scaleCanvasAs(const char*) {}  // the shell's frame scaler reads the choice at each swap

bool takePlayerWindowSize(int& width, int& height) {
    if (!playerSized) return false;
    playerSized = false;
    width = playerWidth;
    height = playerHeight;
    return true;
}

// A borderless window over the monitor and back; a switched display stays as it is.
bool changeWindowKind(WindowKind kind) {
    HWND window = g_window != nullptr ? hwnd(g_window->window) : nullptr;
    if (window == nullptr || madeSwitched) return false;
    if (kind != WindowKind::Windowed) {
        GetWindowRect(window, &windowedPlace);
        placeWindow(window, POPUP_STYLE, monitorRect(window));
        ShowCursor(FALSE);
    } else {
        placeWindow(window, WINDOWED_STYLE, windowedPlace);
        ShowCursor(TRUE);
    }
    return true;
}

void GLWindow::enterFullscreen() {
    DEVMODEA mode;
    if (!switchedModeRecord(mode)) {
        windowError("Fallo al enumerar los display settings", BOX_ICON_INFORMATION);
        return;
    }
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        windowError("Modo de visualización no compatible", BOX_ICON_INFORMATION);
        // The run ends before its first frame, and as a failure.
        PostQuitMessage(SETUP_FAILED_EXIT_CODE);
    }
}

void closeWindow() {
    GLWindow& w = *g_window;
    if (w.fullscreen) {
        if (madeSwitched) ChangeDisplaySettingsA(nullptr, 0);
        ShowCursor(TRUE);
    }
    if (w.renderContext != nullptr) {
        if (!wglMakeCurrent(nullptr, nullptr))
            windowError("Fallo al intentar liberar el device context y el rendering context.", BOX_ICON_INFORMATION);
        if (!wglDeleteContext(hglrc(w.renderContext)))
            windowError("Fallo al intentar liberar el rendering context.", BOX_ICON_INFORMATION);
        w.renderContext = nullptr;
    }
    if (w.deviceContext != nullptr) {
        if (!ReleaseDC(hwnd(w.window), hdc(w.deviceContext)))
            windowError("Fallo al intentar liberar el device context.", BOX_ICON_INFORMATION);
        w.deviceContext = nullptr;
    }
    if (w.window != nullptr) {
        if (!DestroyWindow(hwnd(w.window))) windowError("Fallo al cerrar la ventana.", BOX_ICON_INFORMATION);
        w.window = nullptr;
    }
    if (!UnregisterClassA(w.className, static_cast<HINSTANCE>(w.instance)))
        windowError("Fallo al intentar desregistrar la clase.", BOX_ICON_INFORMATION);
}

bool presentFrame() {
    RECT client = {0, 0, 0, 0};
    GetClientRect(hwnd(g_window->window), &client);
    readWindowPixelsIfAsked(client.right, client.bottom);  // the screenshot key's, before the swap
    const bool swapped = SwapBuffers(hdc(g_window->deviceContext)) != FALSE;
    // Every read of this frame (the game's, the pause's, the display keys') has seen the
    // keys tapped since the last one. A pass that waits instead of drawing keeps them.
    forgetKeyTaps();
    return swapped;
}
