// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and the mouse through DirectInput 8, opened exclusively while the game
// window is in the foreground and read as immediate snapshots. The keyboard also keeps its
// buffered data: a key that went down and up again between two reads still counts, as a
// key held at that read would.
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

#include <cstring>

#include "input/input_devices.h"
#include "input/input_used.h"
#include "platform/keys_now.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "ports/win32/win32_backend.h"

static_assert(sizeof(MouseState) == sizeof(DIMOUSESTATE2), "the mouse snapshot is read as DIMOUSESTATE2");

namespace {

IDirectInput8A* dinput(void* p) { return static_cast<IDirectInput8A*>(p); }
IDirectInputDevice8A* device(void* p) { return static_cast<IDirectInputDevice8A*>(p); }

// The keyboard's changes kept by DirectInput between two reads: plenty for a frame's worth of
// typing; where more come, the oldest are lost.
constexpr DWORD KEY_BUFFER_SIZE = 64;

// The keys that went down since the last frame was drawn, by DirectInput key code.
uint8_t keyTaps[256];
// And how many times each did, up to 255.
uint8_t keyPresses[256];
// The keyboard's keys at the last read, before the pads': a key down since is the keyboard used.
uint8_t keyboardBefore[256];

// Set by DirectInput at each change of the keyboard: a wait for messages wakes for it, since
// the exclusive keyboard may send the window none, and each press is then read in a pass of
// its own (three quick presses on the options screen move three rows, not one).
HANDLE keyNews = nullptr;

// Takes the keyboard's buffered changes since the last look into keyTaps. A failed read (the
// keyboard lost) takes nothing: taking it back empties the buffer.
void collectKeyTaps(IDirectInputDevice8A* dev) {
    DIDEVICEOBJECTDATA changes[KEY_BUFFER_SIZE];
    for (;;) {
        DWORD count = KEY_BUFFER_SIZE;
        if (FAILED(dev->GetDeviceData(sizeof changes[0], changes, &count, 0))) return;
        for (DWORD i = 0; i < count && i < KEY_BUFFER_SIZE; ++i) {
            if (changes[i].dwOfs >= sizeof keyTaps || (changes[i].dwData & 0x80) == 0) continue;
            keyTaps[changes[i].dwOfs] = 0x80;
            if (keyPresses[changes[i].dwOfs] < 255) ++keyPresses[changes[i].dwOfs];
        }
        if (count < KEY_BUFFER_SIZE) return;
    }
}

InputResult inputError(void* windowHandle, const char* text) {
    showMessageBox(windowHandle, text, "Error", BOX_ICON_EXCLAMATION);
    return INPUT_FAIL;
}

// A failed read means the device was lost (the window left the foreground): try to take
// it back, again while the system says the input is lost. The state stays empty this time.
void reacquire(IDirectInputDevice8A* dev) {
    HRESULT result;
    do {
        result = dev->Acquire();
    } while (result == DIERR_INPUTLOST);
}

void release(void*& handle, bool unacquire) {
    if (handle == nullptr) return;
    if (unacquire) device(handle)->Unacquire();
    static_cast<IUnknown*>(handle)->Release();
    handle = nullptr;
}

}  // namespace

InputDevices::~InputDevices() {
    release(keyboard, true);
    if (keyNews != nullptr) CloseHandle(keyNews);
    keyNews = nullptr;
    release(mouse, true);
    release(directInput, false);
}

InputResult InputDevices::init(void* windowHandle) {
    HWND window = static_cast<HWND>(windowHandle);
    const DWORD cooperation = DISCL_EXCLUSIVE | DISCL_FOREGROUND;

    void* created = nullptr;
    if (FAILED(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A, &created,
                                  nullptr)))
        return inputError(windowHandle, "¡No se pudo inicializar DInput!");
    directInput = created;

    IDirectInputDevice8A* dev = nullptr;
    if (FAILED(dinput(directInput)->CreateDevice(GUID_SysKeyboard, &dev, nullptr)))
        return inputError(windowHandle, "¡No se pudo crear el objeto teclado!");
    keyboard = dev;
    if (FAILED(dev->SetDataFormat(&c_dfDIKeyboard)))
        return inputError(windowHandle, "¡No se pudo especificar el formato de datos del teclado!");
    // The game has always reported a refused cooperative level with the data-format text.
    if (FAILED(dev->SetCooperativeLevel(window, cooperation)))
        return inputError(windowHandle, "¡No se pudo especificar el formato de datos del teclado!");
    // Without a buffer the keyboard is read as before, by its snapshots alone.
    DIPROPDWORD bufferSize = {};
    bufferSize.diph.dwSize = sizeof bufferSize;
    bufferSize.diph.dwHeaderSize = sizeof bufferSize.diph;
    bufferSize.diph.dwObj = 0;
    bufferSize.diph.dwHow = DIPH_DEVICE;
    bufferSize.dwData = KEY_BUFFER_SIZE;
    dev->SetProperty(DIPROP_BUFFERSIZE, &bufferSize.diph);
    // Set before the device is acquired, as DirectInput asks; without it, waits time out.
    if (keyNews == nullptr) keyNews = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (keyNews != nullptr && FAILED(dev->SetEventNotification(keyNews))) {
        CloseHandle(keyNews);
        keyNews = nullptr;
    }
    dev->Acquire();

    dev = nullptr;
    if (FAILED(dinput(directInput)->CreateDevice(GUID_SysMouse, &dev, nullptr)))
        return inputError(windowHandle, "¡No se pudo crear el objeto mouse!");
    mouse = dev;
    if (FAILED(dev->SetDataFormat(&c_dfDIMouse2)))
        return inputError(windowHandle, "¡No se pudo especificar el formato de datos del raton!");
    if (FAILED(dev->SetCooperativeLevel(window, cooperation)))
        return inputError(windowHandle, "¡No se pudo especificar el formato de datos del mouse!");
    dev->Acquire();
    return INPUT_OK;
}

// What the keyboard holds now, and the keys tapped since the last frame; nothing while it
// cannot be read (it is taken back then, and its taps are forgotten, as every key is
// released). The pads count only while the window has the focus, as the keyboard does.
void readKeyDevices(void* keyboard, uint8_t keys[256]) {
    if (keyboard == nullptr) return;
    if (SUCCEEDED(device(keyboard)->GetDeviceState(256, keys))) {
        collectKeyTaps(device(keyboard));
        for (int code = 0; code < 256; ++code) keys[code] |= keyTaps[code];
    } else {
        std::memset(keys, 0, 256);
        forgetKeyTaps();
        reacquire(device(keyboard));
    }
    inputUsedIfPressed(InputKind::Keys, keys, keyboardBefore);
    if (windowHasFocus()) gamepadKeys(keys);
}

void forgetKeyTaps() {
    std::memset(keyTaps, 0, sizeof keyTaps);
    std::memset(keyPresses, 0, sizeof keyPresses);
}

void readKeyPresses(uint8_t presses[256]) {
    if (g_input.keyboard != nullptr) collectKeyTaps(device(g_input.keyboard));
    std::memcpy(presses, keyPresses, sizeof keyPresses);
}

InputResult InputDevices::readMouse() {
    // Not cleared first: a failed read keeps the last state.
    if (mouse == nullptr) return INPUT_OK;
    MouseState read = {};
    if (SUCCEEDED(device(mouse)->GetDeviceState(sizeof read, &read)))
        mouseState = read;
    else
        reacquire(device(mouse));
    return INPUT_OK;
}

void* keyboardNews() { return keyNews; }
