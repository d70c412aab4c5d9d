// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the Windows platform layer that need the real system calls: the BMP reader on
// GDI, the window with its context and window procedure, the glyph lists and the input
// devices. Run under Wine by wine_e2e.py, on its Xvfb screen, before the game itself.
// Prints "N passed, M failed" and exits non-zero on any failure.
#include <windows.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "input/input_devices.h"
#include "platform/display_controls.h"
#include "platform/user_folders.h"
#include "platform/window_pixels.h"
#include "platform/font.h"
#include "platform/gl_window.h"
#include "files/image.h"
#include "files/output_file.h"
#include "platform/platform.h"
#include "platform/settings_store.h"
#include "ports/win32/file_system_win32.h"
#include "ports/win32/win32_backend.h"
#include "shell/options.h"
#include "shell/settings.h"
#include "shell/settings_file.h"

namespace {

int passed = 0;
int failed = 0;

void check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

// --- BMP files made byte by byte --------------------------------------------------------

void put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}
void put32(std::vector<unsigned char>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

constexpr uint32_t CORE_HEADER = 0xffffffff;  // as compression: write the old core header instead

// rows: the file's pixel rows as stored (already padded), palette: BGRA entries.
std::vector<unsigned char> bmpFile(int32_t width, int32_t height, uint16_t bits,
                                   const std::vector<unsigned char>& palette,
                                   const std::vector<unsigned char>& rows, uint32_t compression = 0) {
    std::vector<unsigned char> out;
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size());
    if (compression == CORE_HEADER) {
        // The old 12-byte header: 16-bit sides, no compression field, 3-byte palette entries.
        out = {'B', 'M'};
        put32(out, 14 + 12 + static_cast<uint32_t>(rows.size()));
        put32(out, 0);
        put32(out, 14 + 12);
        put32(out, 12);
        put16(out, static_cast<uint32_t>(width));
        put16(out, static_cast<uint32_t>(height));
        put16(out, 1);
        put16(out, bits);
        out.insert(out.end(), rows.begin(), rows.end());
        return out;
    }
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + static_cast<uint32_t>(rows.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, bits);
    put32(out, compression);
    put32(out, static_cast<uint32_t>(rows.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, static_cast<uint32_t>(palette.size() / 4));
    put32(out, 0);
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

void writeFile(const char* path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void checkBmpReader() {
    // A 3 x 2 picture, bottom row red green blue, top row white black grey. As RGB, bottom
    // row first, tightly packed.
    const std::vector<unsigned char> expected = {255, 0,   0,   0, 255, 0, 0,   0,   255,
                                                 255, 255, 255, 0, 0,   0, 128, 128, 128};
    // 24-bit rows are blue-green-red, padded from 9 to 12 bytes.
    const std::vector<unsigned char> bottom24 = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
    const std::vector<unsigned char> top24 = {255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
    std::vector<unsigned char> bottomUp = bottom24;
    bottomUp.insert(bottomUp.end(), top24.begin(), top24.end());
    std::vector<unsigned char> topDown = top24;
    topDown.insert(topDown.end(), bottom24.begin(), bottom24.end());
    // 8-bit: palette of the six colours (BGRA), one index byte per pixel, rows padded to 4.
    const std::vector<unsigned char> palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0,
                                                255, 255, 255, 0, 0, 0, 0, 0, 128, 128, 128, 0};
    const std::vector<unsigned char> indexed = {0, 1, 2, 0, 3, 4, 5, 0};
    // 32-bit: blue-green-red-unused, no padding.
    const std::vector<unsigned char> rows32 = {0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9,
                                               255, 255, 255, 9, 0, 0, 0, 9, 128, 128, 128, 9};

    struct Case {
        const char* name;
        std::vector<unsigned char> file;
    };
    const Case cases[] = {
        {"24-bit, padded rows", bmpFile(3, 2, 24, {}, bottomUp)},
        {"24-bit, stored top row first", bmpFile(3, -2, 24, {}, topDown)},
        {"8-bit palette", bmpFile(3, 2, 8, palette, indexed)},
        {"32-bit", bmpFile(3, 2, 32, {}, rows32)},
        {"24-bit, core header", bmpFile(3, 2, 24, {}, bottomUp, CORE_HEADER)},
    };
    for (const Case& c : cases) {
        writeFile("check.bmp", c.file);
        RgbImage* image = dibImageLoad("check.bmp");
        check(image != nullptr, std::string(c.name) + ": read");
        if (image == nullptr) continue;
        check(image->pixelWidth == 3 && image->pixelHeight == 2, std::string(c.name) + ": size");
        check(std::memcmp(image->pixels, expected.data(), expected.size()) == 0,
              std::string(c.name) + ": red-green-blue, bottom row first, no row gap");
        std::free(image->pixels);
        std::free(image);
    }

    // Refused before any decoder sees them, each with its message.
    std::printf("three files to refuse:\n");
    const Case refused[] = {
        {"a side over 2048", bmpFile(3000, 3000, 24, {}, bottomUp)},
        {"embedded JPEG", bmpFile(3, 2, 8, palette, indexed, 4)},
        {"not a BMP", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const Case& c : refused) {
        writeFile("check.bmp", c.file);
        check(dibImageLoad("check.bmp") == nullptr, std::string(c.name) + ": refused");
    }
    std::remove("check.bmp");
}

// --- The window, its context and its procedure -----------------------------------------

void checkViewport(int w, int h, const char* when) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    check(viewport[0] == 0 && viewport[1] == 0 && viewport[2] == w && viewport[3] == h,
          std::string("viewport ") + when);
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // glOrtho(0, 800, 0, 600, -2, 2), whatever the client size.
    check(projection[0] == 2.0f / 800.0f && projection[5] == 2.0f / 600.0f && projection[10] == -0.5f &&
              projection[12] == -1.0f && projection[13] == -1.0f,
          std::string("projection ") + when);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    check(mode == GL_MODELVIEW, std::string("model-view selected ") + when);
}

float rasterX() {
    GLfloat position[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    return position[0];
}

// The swap interval in effect, as the driver reports it: 1 by default (the options' own),
// 0 once vsync is turned off, 1 again when it is turned on.
void checkSwapInterval() {
    using GetSwapInterval = int(WINAPI*)();
    const auto get =
        reinterpret_cast<GetSwapInterval>(reinterpret_cast<void*>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    check(get != nullptr, "the driver has wglGetSwapIntervalEXT");
    if (get == nullptr) return;
    check(Options{}.vsync && get() == 1, "swap interval 1 by default");
    std::printf("swap interval by default: %d\n", get());
    setVsync(false);
    check(get() == 0, "swap interval 0 with vsync off");
    setVsync(true);
    check(get() == 1, "swap interval 1 with vsync on again");
}

// What F12 keeps: the window's pixels as the swap shows them, the top row first; and the
// Pictures folder they go under.
void checkWindowPixels() {
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);  // the top row red, the rest blue
    glVertex2f(0.0f, 599.0f);
    glVertex2f(800.0f, 599.0f);
    glVertex2f(800.0f, 600.0f);
    glVertex2f(0.0f, 600.0f);
    glEnd();
    WindowPixels pixels;
    check(!takeWindowPixels(pixels), "no pixels before they are asked for");
    askForWindowPixels();
    g_window->swapBuffers();
    const bool taken = takeWindowPixels(pixels);
    check(taken && pixels.width == 800 && pixels.height == 600 && pixels.rgb.size() == 800u * 600u * 3u,
          "the swap after the ask read the window's 800 x 600 pixels");
    if (taken && pixels.rgb.size() == 800u * 600u * 3u) {
        check(pixels.rgb[0] == 255 && pixels.rgb[2] == 0, "the top row first");
        check(pixels.rgb[800 * 3 * 599] == 0 && pixels.rgb[800 * 3 * 599 + 2] == 255, "the bottom row last");
    }
    check(!takeWindowPixels(pixels), "taken once");
    const std::string pictures = userFolder(UserFolder::Pictures);
    std::printf("pictures folder: %s\n", pictures.c_str());
    check(!pictures.empty(), "the Pictures known folder");
    check(keptFolder(KeptFolder::Screenshots) == pictures + "\\Trovenza", "the screenshots in Pictures\\Trovenza");
    const char* appData = std::getenv("APPDATA");
    check(appData != nullptr && keptFolder(KeptFolder::Recordings) == std::string(appData) + "\\Trovenza\\recordings",
          "the recordings in %APPDATA%\\Trovenza\\recordings");
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void checkWindow() {
    // The switched display, whose viewport follows the client's size (scaled, the frame
    // keeps its own 800 x 600 one).
    g_options.display = DisplayMode::ModeSwitch;
    g_window = new GLWindow();
    const bool created = g_window->create("Trovenza", 800, 600, 16, true);
    check(created && g_window->window != nullptr && g_window->deviceContext != nullptr &&
              g_window->renderContext != nullptr,
          "create: window, device context and current rendering context");
    if (!created) return;
    HWND window = static_cast<HWND>(g_window->window);
    checkViewport(800, 600, "after create");
    checkSwapInterval();
    checkWindowPixels();

    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 0));
    checkViewport(400, 1, "after a size message with height 0");
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600));

    check(SendMessageA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0) == 0, "screen saver swallowed");
    check(SendMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2) == 0, "monitor power-down swallowed");

    // Glyphs advance the raster position, the space included, and no list is refused.
    const GLuint base = glGenLists(96);
    buildGlyphs(g_window->deviceContext, base);
    while (glGetError() != GL_NO_ERROR) {
    }
    glRasterPos2f(100.0f, 300.0f);
    const float start = rasterX();
    glCallList(base + (' ' - 32));
    const float afterSpace = rasterX();
    glCallList(base + ('W' - 32));
    const float afterW = rasterX();
    check(glGetError() == GL_NO_ERROR, "glyph lists draw without an OpenGL error");
    check(afterSpace - start > 0.0f, "the space advances");
    check(afterW - afterSpace == afterSpace - start, "monospaced: 'W' advances as far as the space");
    std::printf("glyph advance: %.0f pixels\n", static_cast<double>(afterSpace - start));

    check(g_input.init(g_window->window) == INPUT_OK && g_input.keyboard != nullptr && g_input.mouse != nullptr,
          "DirectInput keyboard and mouse ready");
    g_input.poll();
    check(!g_input.keyDown(DIK_ESCAPE) && !g_input.keyDown(DIK_RIGHT), "no key down before any is pressed");

    // A wait for messages ends at a change of the keyboard too (DirectInput sets the event),
    // with no message: the frame after it reads the press. A second press is read in a pass
    // of its own, not taken together with the first at the end of the wait.
    HANDLE news = static_cast<HANDLE>(keyboardNews());
    check(news != nullptr, "the keyboard sets an event at each change");
    if (news != nullptr) {
        SetEvent(news);
        const bool message = waitForMessage(1000);
        // The wait took the event (it resets itself as a wait ends on it): it waited for it.
        check(!message && WaitForSingleObject(news, 0) == WAIT_TIMEOUT,
              "the keyboard's change ends the wait, with no message");
    }

    // Closing releases everything through kill and posts the quit request with 0.
    check(SendMessageA(window, WM_CLOSE, 0, 0) == 0, "close answered with 0");
    check(g_window->window == nullptr && g_window->deviceContext == nullptr && g_window->renderContext == nullptr,
          "close released the window and its contexts");
    check(!IsWindow(window), "close destroyed the window");
    int exitCode = -1;
    PumpResult result = PumpResult::Dispatched;
    for (int i = 0; i < 1000 && result == PumpResult::Dispatched; ++i) result = pumpMessage(exitCode);
    check(result == PumpResult::Quit && exitCode == 0, "the quit request follows with exit code 0");

    // The class went with kill: the same name registers again.
    WNDCLASSA again = {};
    again.lpfnWndProc = DefWindowProcA;
    again.hInstance = GetModuleHandleA(nullptr);
    again.lpszClassName = "Trovenza";
    check(RegisterClassA(&again) != 0, "kill unregistered the window class");
    UnregisterClassA("Trovenza", GetModuleHandleA(nullptr));
}

// --- The settings store ------------------------------------------------------------------

std::wstring tempFolder(const wchar_t* name) {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    const std::wstring folder = std::wstring(base) + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::string fileText(const std::wstring& path) {
    std::string text;
    if (std::FILE* file = _wfopen(path.c_str(), L"rb")) {
        char buffer[256];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

// Another game of the session holding the settings' mutex, on a thread of its own.
HANDLE mutexHeld = nullptr;
HANDLE letGo = nullptr;
DWORD WINAPI holdSettingsMutex(void*) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\trovenza-settings");
    WaitForSingleObject(mutex, INFINITE);
    SetEvent(mutexHeld);
    WaitForSingleObject(letGo, INFINITE);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return 0;
}

double secondsSince(ULONGLONG began) { return static_cast<double>(GetTickCount64() - began) / 1000.0; }

void checkSettingsStore() {
    // A %APPDATA% where no folder can be made (/sys refuses even root): the reason is the
    // folder's, in the system's words, not a missing path.
    _wputenv(L"APPDATA=Z:\\sys");
    std::string reason;
    check(!saveSetting("mute", "on", reason) && reason.rfind("Z:\\sys\\Trovenza: ", 0) == 0 &&
              reason.find("No such file") == std::string::npos && reason.find("not found") == std::string::npos,
          "an APPDATA where no folder can be made: \"" + reason + "\"");
    std::printf("an APPDATA where no folder can be made: %s\n", reason.c_str());

    // The mutex held by another game: the changes return at once, the end waits half a
    // second, the change gives up after two, and the file stays as it was.
    const std::wstring appData = tempFolder(L"trovenza-checks-appdata");
    _wputenv((L"APPDATA=" + appData).c_str());
    const std::wstring folder = appData + L"\\Trovenza";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"\\trovenza.conf";
    if (std::FILE* file = _wfopen(path.c_str(), L"wb")) {
        std::fputs("volume = 80\n", file);
        std::fclose(file);
    }
    mutexHeld = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    letGo = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE holder = CreateThread(nullptr, 0, holdSettingsMutex, nullptr, 0, nullptr);
    WaitForSingleObject(mutexHeld, INFINITE);
    keepSettings("volume = 80\n", "trovenza.conf");
    const ULONGLONG began = GetTickCount64();
    muteChanged(true);
    const double handedOver = secondsSince(began);
    saveSettledSettings(true);
    const double ended = secondsSince(began);
    const bool gaveUp = settingsWritesDone(20000);
    const double tried = secondsSince(began);
    check(handedOver < 0.25, "M with the mutex held elsewhere returned after " + std::to_string(handedOver) + " s");
    check(ended < 1.5, "the end with the mutex held elsewhere came after " + std::to_string(ended) + " s");
    check(gaveUp && tried >= 1.9, "the change gave up after " + std::to_string(tried) + " s");
    check(fileText(path) == "volume = 80\n", "the file changed under a held mutex: " + fileText(path));

    SetEvent(letGo);
    WaitForSingleObject(holder, INFINITE);
    CloseHandle(holder);
    muteChanged(false);
    check(settingsWritesDone(20000) && fileText(path) == "volume = 80\nmute = off\n",
          "once the mutex is let go, M is written: " + fileText(path));
}

// The writer's failures in the system's own words: a name Windows refuses, and a target held
// open by a program that shares it for no deletion, which the rename cannot replace.
void checkFileReasons() {
    const std::wstring folder = tempFolder(L"trovenza-checks-files");
    const std::string refused = utf8FromWide(folder.c_str()) + "\\bad*name.conf";
    std::string reason;
    const bool refusedWritten = writeFileReplacing(refused, "mute = on\n", reason);
    check(!refusedWritten && reason == systemErrorText(ERROR_INVALID_NAME), "a name Windows refuses: \"" + reason + "\"");
    std::printf("a name Windows refuses: %s\n", reason.c_str());

    const std::wstring held = folder + L"\\held.conf";
    if (std::FILE* file = _wfopen(held.c_str(), L"wb")) {
        std::fputs("volume = 80\n", file);
        std::fclose(file);
    }
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    reason.clear();
    const bool written = writeFileReplacing(utf8FromWide(held.c_str()), "mute = on\n", reason);
    CloseHandle(holder);
    check(!written && (reason == systemErrorText(ERROR_ACCESS_DENIED) || reason == systemErrorText(ERROR_SHARING_VIOLATION)),
          "a target held open without sharing its deletion: \"" + reason + "\"");
    std::printf("a target held open without sharing its deletion: %s\n", reason.c_str());
    check(fileText(held) == "volume = 80\n", "the held target as it was: " + fileText(held));
}

}  // namespace

int main() {
    // Unbuffered, so that the lines keep their order beside the messages on stderr.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    checkBmpReader();
    checkWindow();
    checkSettingsStore();
    checkFileReasons();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
