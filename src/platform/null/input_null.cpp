// SPDX-License-Identifier: GPL-3.0-or-later
// The headless input layer: no devices. Nothing is ever read, so the snapshot stays as
// the simulator or a test set it.
#include "input/input_devices.h"

InputDevices::~InputDevices() = default;

InputResult InputDevices::init(void*) { return INPUT_FAIL; }

InputResult InputDevices::readKeyboard() { return INPUT_OK; }
InputResult InputDevices::readMouse() { return INPUT_OK; }
