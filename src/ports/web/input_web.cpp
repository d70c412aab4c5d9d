// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and the mouse in the browser, read as immediate snapshots that, as exclusive
// foreground devices, come up empty while the page lacks the focus.
#include <cstring>

#include "input/acquired_device.h"
#include "input/input_devices.h"
#include "platform/keys_now.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "ports/web/web_page.h"

namespace {

struct WebDevices {
    AcquiredDevice keyboard;
    AcquiredDevice mouse;
};
WebDevices devices;

}  // namespace

InputResult InputDevices::init(void* windowHandle) {
    directInput = &devices;
    startKeyboard();
    keyboard = &devices.keyboard;
    if (windowHandle == nullptr) {
        showMessageBox(windowHandle, "¡No se pudo especificar el formato de datos del teclado!", "Error",
                       BOX_ICON_EXCLAMATION);
        return INPUT_FAIL;
    }
    devices.keyboard.acquired = true;
    mouse = windowHandle;
    devices.mouse.acquired = true;
    return INPUT_OK;
}

void inputFocusLost() {
    devices.keyboard.acquired = false;
    devices.mouse.acquired = false;
}

void readKeyDevices(void* keyboard, uint8_t keys[256]) {
    if (keyboard == nullptr || !deviceReadable(devices.keyboard, windowHasFocus())) return;
    copyHeldKeys(keys);
}

// Nothing in the game consults the mouse: its snapshot stays as it is.
InputResult InputDevices::readMouse() {
    if (mouse != nullptr) deviceReadable(devices.mouse, windowHasFocus());
    return INPUT_OK;
}

InputDevices::~InputDevices() {
    keyboard = nullptr;
    mouse = nullptr;
    directInput = nullptr;
}

// A press is told by the snapshot's change: none is counted.
void readKeyPresses(uint8_t presses[256]) { std::memset(presses, 0, 256); }
