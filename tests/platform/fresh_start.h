// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh start for each of the shell's tests, which run the shell on the headless platform
// (ports/null/null_platform.h scripts it) with the recorded scene (scene_recorder.h) in
// place of the picture.
#pragma once

// Puts the whole program back as it was at its start (shell/program_state.h lists what that
// is), then the headless platform and the recorded scene; g_window points at the headless
// window, created.
void resetToFreshStart();
