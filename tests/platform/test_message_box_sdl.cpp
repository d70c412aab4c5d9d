// SPDX-License-Identifier: GPL-3.0-or-later
// A message box's text always reaches stderr as one line, and an automated run never waits
// on a dialog: not with TROVENZA_NO_DIALOGS=1, and not where no dialog can be shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/message_box.h"

namespace {

TEST(MessageBoxSdl, TextGoesToStderrAndNothingWaits) {
    // No screen to show a dialog on, whatever this machine has.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const char* noDialogs : {"1", ""}) {
        setenv("TROVENZA_NO_DIALOGS", noDialogs, 1);
        testing::internal::CaptureStderr();
        showMessageBox(nullptr, "Modo de visualización no compatible", "ERROR", BOX_ICON_INFORMATION);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Modo de visualización no compatible\n")
            << "TROVENZA_NO_DIALOGS=" << noDialogs;
    }
}

}  // namespace
