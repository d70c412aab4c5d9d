// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/display_choice.h"

#include "platform/display_controls.h"
#include "platform/gl_window.h"
#include "platform/window_port.h"
#include "shell/option_table.h"
#include "shell/settings.h"

// Applies a display choice at once with toggleFullscreen where the running window can show it, and
// otherwise holds it, stamped with the toggle count so that a later toggle drops it.
DisplayChoice g_displayChoice;

namespace {

DisplayMode displayShown() { return displayShownAs(g_window->fullscreen); }

}  // namespace

bool displayChoiceWaits() { return g_displayChoice.waits && g_displayChoice.displayChangesThen == displayChanges(); }

DisplayMode displayChosen() { return displayChoiceWaits() ? g_displayChoice.next : displayShown(); }

bool displayOffered(DisplayMode mode) { return mode != DisplayMode::ModeSwitch || windowAbilities().offersSwitchedMode; }

void chooseDisplay(DisplayMode next) {
    const bool now = displaySwitchable() && (next == DisplayMode::Window || next == displayShownAs(true));
    if (now && (next != DisplayMode::Window) != g_window->fullscreen) toggleFullscreen();
    // Read after the toggle: a choice that took effect does not wait, and the count stored below
    // already includes that toggle.
    g_displayChoice.waits = next != displayShown();
    g_displayChoice.next = next;
    g_displayChoice.displayChangesThen = displayChanges();
}
