// SPDX-License-Identifier: GPL-3.0-or-later
// The focus rule of an exclusive foreground device, the same on every platform.
#pragma once

// A device opened for exclusive use while the window has the focus. Losing the focus loses
// the device: a read then fails and tries to acquire it again, which works only once the
// focus is back, and the read after that one is the first to succeed again.
struct AcquiredDevice {
    bool acquired = false;
};

// One read attempt: true when the device may be read now.
inline bool deviceReadable(AcquiredDevice& device, bool windowFocused) {
    if (device.acquired && windowFocused) return true;
    // The read fails; the attempt to acquire the device again succeeds only with the focus.
    device.acquired = windowFocused;
    return false;
}
