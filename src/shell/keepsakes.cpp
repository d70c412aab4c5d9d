// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/keepsakes.h"

#include <cstdint>
#include <cstdio>

#include "files/message_value.h"
#include "files/new_file.h"
#include "files/output_file.h"
#include "files/png_file.h"
#include "input/key_codes.h"
#include "platform/keys_now.h"
#include "platform/user_folders.h"
#include "platform/window_pixels.h"
#include "shell/language.h"

namespace {

// Turns a press of F12 into a PNG in two steps of a frame. screenshotKey asks for the window's
// pixels, and after the swap keepScreenshotTaken collects them, if there are some, and hands them
// to keepScreenshot. The flag here carries the key's last state from frame to frame.
bool screenshotKeyWasDown = false;

void keepScreenshot(const WindowPixels& pixels) {
    const std::string png = encodePng(pixels.width, pixels.height, pixels.rgb.data());
    const std::string folder = screenshotsFolder();
    std::string path;
    std::string why = "no pictures folder";
    // The checks run in order, so no name is reserved when there is nothing to write or nowhere to
    // put it.
    if (!png.empty() && !folder.empty() && reserveNewFile(folder, dateTimeStem(), ".png", path, why)) {
        if (writeFileReplacing(path, png, why)) {
            std::fprintf(stderr, shellText(ShellText::ScreenshotSaved), messageValue(path).c_str());
            return;
        }
        releaseNewFile(path);
    }
    std::fprintf(stderr, shellText(ShellText::ScreenshotNotSaved), messageValue(why).c_str());
}

}  // namespace

std::string recordingsFolder() { return keptFolder(KeptFolder::Recordings); }

std::string screenshotsFolder() { return keptFolder(KeptFolder::Screenshots); }

void resetKeepsakes() {
    screenshotKeyWasDown = false;
    forgetWindowPixels();
}

// The browser's page keeps its own pictures: there no pixels are ever taken.
void screenshotKey(const uint8_t keys[256]) {
    // The high bit of a key's byte is set while it is down.
    const bool down = (keys[DIK_F12] & 0x80) != 0;
    if (down && !screenshotKeyWasDown) askForWindowPixels();
    screenshotKeyWasDown = down;
}

void keepScreenshotTaken() {
    WindowPixels pixels;
    if (takeWindowPixels(pixels)) keepScreenshot(pixels);
}
