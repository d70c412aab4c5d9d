// SPDX-License-Identifier: GPL-3.0-or-later
// How the 800 x 600 frame is scaled to a screen of another size: the player's choice, read
// by the shell from --scaling and shown by the frame scaler (or, in the browser, the page).
#pragma once

enum class Scaling {
    Smooth,   // as large as fits, filtered linearly (the default, as the game always showed it)
    Sharp,    // as large as fits, each screen pixel taking the nearest of the frame's
    Integer,  // the largest whole multiple that fits, pixel for pixel; Smooth where none fits
};
