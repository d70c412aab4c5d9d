// SPDX-License-Identifier: GPL-3.0-or-later
// The window on Windows: class, full-screen pop-up, pixel format and WGL context, and the
// window procedure that answers size, close and the screen saver. With --fullscreen or
// --window the frame is drawn into the shared frame scaler's target and shown scaled on a
// borderless window over the whole monitor or on a resizable one; Alt+Enter and F11 switch.
#include <windows.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <tuple>

#include "platform/display_controls.h"
#include "platform/gl_window.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "platform/win32/win32_backend.h"
#include "platform/window_pixels.h"
#include "render/frame_scaler.h"
#include "shell/options.h"
#include "shell/settings.h"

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

// Unless the display is switched to 800 x 600, the frame goes through the scaler.
FrameScaler frameScaler;
bool scaled = false;
// Where the window goes back to when full screen ends (outer rectangle).
RECT windowedPlace = {0, 0, 0, 0};

constexpr DWORD WINDOWED_STYLE = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD POPUP_STYLE = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr int PENGUIN_ICON = 1;  // the program's icon resource

// The toggle's keys in the keyboard snapshot, by their published DirectInput values.
constexpr int KEY_RETURN = 0x1C;
constexpr int KEY_LEFT_ALT = 0x38;
constexpr int KEY_F11 = 0x57;
constexpr int KEY_RIGHT_ALT = 0xB8;

constexpr UINT WM_DPICHANGED_MESSAGE = 0x02E0;  // WM_DPICHANGED, by its published value

// --fullscreen (the default) and --window scale the frame; --mode-switch alone switches the display.
bool switchable() { return g_options.display != DisplayMode::ModeSwitch; }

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
RECT centredWindowRect(HWND window) {
    const LONG dpi = static_cast<LONG>(windowDpi(window));
    RECT place = {0, 0, MulDiv(g_options.windowWidth, dpi, 96), MulDiv(g_options.windowHeight, dpi, 96)};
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
    if (w != g_options.windowWidth || h != g_options.windowHeight) windowSizeChanged(w, h);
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
        if (g_window != nullptr && !scaled) g_window->resize(LOWORD(lParam), HIWORD(lParam));
        if (g_window != nullptr && scaled && !g_window->fullscreen && !placing && wParam == SIZE_RESTORED)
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

}  // namespace

bool GLWindow::create(const char* name, int widthValue, int heightValue, uint8_t bits, bool fullscreenFlag) {
    // The name is both class name and title; a longer one is cut to the buffer.
    std::strncpy(className, name != nullptr ? name : "", sizeof className - 1);
    className[sizeof className - 1] = '\0';
    width = widthValue;
    height = heightValue;
    instance = GetModuleHandleA(nullptr);

    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = static_cast<HINSTANCE>(instance);
    windowClass.hIcon = LoadIcon(nullptr, IDI_HAND);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassA(&windowClass)) {
        windowError("Fallo al registrar la ventana.", BOX_ICON_INFORMATION);
        return false;
    }

    // Scaled, full screen is a borderless window over the monitor: no mode change.
    scaled = switchable();
    DWORD style;
    if (fullscreenFlag) {
        fullscreen = true;
        style = POPUP_STYLE;
        if (!switchable()) enterFullscreen();
        ShowCursor(FALSE);
    } else {
        fullscreen = false;
        style = WINDOWED_STYLE;
    }

    window = CreateWindowExA(0, className, className, style, 0, 0, width, height, nullptr, nullptr,
                             static_cast<HINSTANCE>(instance), nullptr);
    if (window == nullptr) {
        kill();
        windowError("Fallo al crear la ventana.", BOX_ICON_INFORMATION);
        return false;
    }

    if (switchable()) {
        // Placed before it is shown: over the monitor it was made on, or centred there with
        // an 800 x 600 client area.
        windowedPlace = centredWindowRect(hwnd(window));
        const RECT place = fullscreen ? monitorRect(hwnd(window)) : windowedPlace;
        SetWindowPos(hwnd(window), nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    setPenguinIcon(hwnd(window), static_cast<HINSTANCE>(instance));

    completePixelFormat(bits);

    deviceContext = GetDC(hwnd(window));
    if (deviceContext == nullptr) {
        kill();
        windowError("No se puede crear un Device Context.", BOX_ICON_EXCLAMATION);
        return false;
    }
    int format = ChoosePixelFormat(hdc(deviceContext), &pixelFormat);
    if (format == 0) {
        kill();
        windowError("No se puede encontrar un formato de pixel adecuado.", BOX_ICON_EXCLAMATION);
        return false;
    }
    if (!SetPixelFormat(hdc(deviceContext), format, &pixelFormat)) {
        kill();
        windowError("No se puede poner el formato de pixel.", BOX_ICON_EXCLAMATION);
        return false;
    }
    renderContext = wglCreateContext(hdc(deviceContext));
    if (renderContext == nullptr) {
        kill();
        windowError("No se puede crear un rendering context.", BOX_ICON_EXCLAMATION);
        return false;
    }
    if (!wglMakeCurrent(hdc(deviceContext), hglrc(renderContext))) {
        kill();
        windowError("No se puede activar el rendering context.", BOX_ICON_EXCLAMATION);
        return false;
    }

    // The display's refresh is waited for unless --vsync=off, whatever the driver's default.
    setVsync(g_options.vsync);

    // A context that can hold no frame target draws straight into the window, stretched.
    if (scaled && !frameScaler.start(glProc)) {
        std::fprintf(stderr, "trovenza: the picture cannot be scaled here; drawn straight to the window\n");
        scaled = false;
    }

    ShowWindow(hwnd(window), SW_SHOW);
    SetForegroundWindow(hwnd(window));
    SetFocus(hwnd(window));
    resize(width, height);  // scaled, this is the frame's own viewport for good
    if (scaled) {
        frameScaler.beginFrame();
    } else if (switchable()) {
        RECT client;
        if (GetClientRect(hwnd(window), &client)) resize(client.right, client.bottom);
    }
    return true;
}

// The keys are read where the game reads its own, from the exclusive keyboard, whose keys
// do not all reach the window as messages. A key held down switches once.
void watchDisplayKeys() {
    if (!switchable() || g_window == nullptr || g_window->window == nullptr) return;
    static bool wasDown = false;
    uint8_t keys[256];
    readKeysNow(keys);
    const bool alt = ((keys[KEY_LEFT_ALT] | keys[KEY_RIGHT_ALT]) & 0x80) != 0;
    const bool down = (keys[KEY_F11] & 0x80) != 0 || (alt && (keys[KEY_RETURN] & 0x80) != 0);
    if (down && !wasDown) toggleFullscreen();
    wasDown = down;
}

void toggleFullscreen() {
    HWND window = g_window != nullptr ? hwnd(g_window->window) : nullptr;
    if (window == nullptr) return;
    if (!g_window->fullscreen) {
        GetWindowRect(window, &windowedPlace);
        placeWindow(window, POPUP_STYLE, monitorRect(window));
        ShowCursor(FALSE);
    } else {
        placeWindow(window, WINDOWED_STYLE, windowedPlace);
        ShowCursor(TRUE);
    }
    g_window->fullscreen = !g_window->fullscreen;
    displayChanged(g_window->fullscreen);  // kept for the next run
}

void GLWindow::enterFullscreen() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
        windowError("Fallo al enumerar los display settings", BOX_ICON_INFORMATION);
        return;
    }
    // Always 800 x 600, whatever size the window asks for; depth and refresh stay.
    mode.dmPelsWidth = FRAME_WIDTH;
    mode.dmPelsHeight = FRAME_HEIGHT;
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        windowError("Modo de visualización no compatible", BOX_ICON_INFORMATION);
        // The run ends before its first frame, and as a failure.
        PostQuitMessage(SETUP_FAILED_EXIT_CODE);
    }
}

void GLWindow::kill() {
    if (fullscreen) {
        if (!switchable()) ChangeDisplaySettingsA(nullptr, 0);
        ShowCursor(TRUE);
    }
    if (renderContext != nullptr) {
        frameScaler.stop();  // while its context is still current
        if (!wglMakeCurrent(nullptr, nullptr))
            windowError("Fallo al intentar liberar el device context y el rendering context.", BOX_ICON_INFORMATION);
        if (!wglDeleteContext(hglrc(renderContext)))
            windowError("Fallo al intentar liberar el rendering context.", BOX_ICON_INFORMATION);
        renderContext = nullptr;
    }
    if (deviceContext != nullptr) {
        if (!ReleaseDC(hwnd(window), hdc(deviceContext)))
            windowError("Fallo al intentar liberar el device context.", BOX_ICON_INFORMATION);
        deviceContext = nullptr;
    }
    if (window != nullptr) {
        if (!DestroyWindow(hwnd(window))) windowError("Fallo al cerrar la ventana.", BOX_ICON_INFORMATION);
        window = nullptr;
    }
    if (!UnregisterClassA(className, static_cast<HINSTANCE>(instance)))
        windowError("Fallo al intentar desregistrar la clase.", BOX_ICON_INFORMATION);
    PostQuitMessage(0);
}

bool GLWindow::swapBuffers() {
    RECT client = {0, 0, 0, 0};
    GetClientRect(hwnd(window), &client);
    if (scaled) {
        frameScaler.setScaling(g_options.scaling);  // read each frame: the player may change it in play
        frameScaler.present(client.right, client.bottom);
    }
    readWindowPixelsIfAsked(client.right, client.bottom);  // the screenshot key's, before the swap
    const bool swapped = SwapBuffers(hdc(deviceContext)) != FALSE;
    if (scaled) frameScaler.beginFrame();
    // Every read of this frame (the game's, the pause's, the display keys') has seen the
    // keys tapped since the last one. A pass that waits instead of drawing keeps them.
    forgetKeyTaps();
    return swapped;
}
