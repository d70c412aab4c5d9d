// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen's display row: the display the player chose there, which the run shows at
// once where it can, as Alt+Enter would, and otherwise keeps for the next start (another kind
// of full screen, or a platform that switches none). Its reader and writer are the row's in
// OPTION_TABLE; apart from the screen, so that the options' readers link without it.
#pragma once

#include "shell/options.h"

struct DisplayChoice {
    // A display chosen that this run cannot show, kept for the next start.
    bool waits = false;
    DisplayMode next = DisplayMode::Window;
    // The display's toggles when it was chosen: one since (Alt+Enter, F11) is what the run
    // shows and keeps, and the choice gives way to it.
    int displayChangesThen = 0;
};
extern DisplayChoice g_displayChoice;

// The display chosen: the one waiting for the next start, or the one the run shows.
DisplayMode displayChosen();
void chooseDisplay(DisplayMode next);
// A choice waits for the next start, and nothing has toggled the display since.
bool displayChoiceWaits();
// Whether the row offers the display: the switched one only where the display has the mode,
// as a choice that cannot work would only end the next start.
bool displayOffered(DisplayMode mode);
