// The keyboard and the mouse through DirectInput 8, opened exclusively while the game
// window is in the foreground and read as immediate snapshots.
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>
#include <dinput.h>

#include <cstring>

#include "input/input_devices.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "platform/win32/win32_backend.h"

static_assert(sizeof(MouseState) == sizeof(DIMOUSESTATE2), "the mouse snapshot is read as DIMOUSESTATE2");

namespace {

IDirectInput8A* dinput(void* p) { return static_cast<IDirectInput8A*>(p); }
IDirectInputDevice8A* device(void* p) { return static_cast<IDirectInputDevice8A*>(p); }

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

InputResult InputDevices::readKeyboard() {
    if (keyboard == nullptr) return INPUT_OK;
    std::memset(keyState, 0, sizeof keyState);
    if (FAILED(device(keyboard)->GetDeviceState(sizeof keyState, keyState))) {
        std::memset(keyState, 0, sizeof keyState);
        reacquire(device(keyboard));
    }
    // The pads count only while the window has the focus, as the keyboard does.
    if (windowHasFocus()) gamepadKeys(keyState);
    return INPUT_OK;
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

// The pause reads the keys this way, on its own; g_input's snapshot stays as the last game
// update left it. A lost keyboard is taken back here, so that P can resume.
void readKeysNow(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (g_input.keyboard == nullptr) return;
    if (FAILED(device(g_input.keyboard)->GetDeviceState(256, keys))) {
        std::memset(keys, 0, 256);
        reacquire(device(g_input.keyboard));
    }
    if (windowHasFocus()) gamepadKeys(keys);
}
