// The window on Windows: class, full-screen pop-up, pixel format and WGL context, and the
// window procedure that answers size, close and the screen saver.
#include <windows.h>
#include <GL/gl.h>

#include <cstring>

#include "platform/gl_window.h"
#include "platform/message_box.h"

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

// The window reaches its object through g_window, not through the handle it is given:
// the system calls this during CreateWindowExA, before the handle is stored.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (g_window != nullptr) g_window->resize(LOWORD(lParam), HIWORD(lParam));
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

    DWORD style;
    if (fullscreenFlag) {
        fullscreen = true;
        style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        enterFullscreen();
        ShowCursor(FALSE);
    } else {
        fullscreen = false;
        style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    }

    window = CreateWindowExA(0, className, className, style, 0, 0, width, height, nullptr, nullptr,
                             static_cast<HINSTANCE>(instance), nullptr);
    if (window == nullptr) {
        kill();
        windowError("Fallo al crear la ventana.", BOX_ICON_INFORMATION);
        return false;
    }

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

    ShowWindow(hwnd(window), SW_SHOW);
    SetForegroundWindow(hwnd(window));
    SetFocus(hwnd(window));
    resize(width, height);
    return true;
}

void GLWindow::enterFullscreen() {
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
        windowError("Fallo al enumerar los display settings", BOX_ICON_INFORMATION);
        return;
    }
    // Always 800 x 600, whatever size the window asks for; depth and refresh stay.
    mode.dmPelsWidth = 800;
    mode.dmPelsHeight = 600;
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
        windowError("Modo de visualización no compatible", BOX_ICON_INFORMATION);
        // The run ends before its first frame, and as a failure.
        PostQuitMessage(SETUP_FAILED_EXIT_CODE);
    }
}

void GLWindow::kill() {
    if (fullscreen) {
        ChangeDisplaySettingsA(nullptr, 0);
        ShowCursor(TRUE);
    }
    if (renderContext != nullptr) {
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

bool GLWindow::swapBuffers() { return SwapBuffers(hdc(deviceContext)) != FALSE; }
