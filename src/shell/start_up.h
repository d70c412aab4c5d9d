// SPDX-License-Identifier: GPL-3.0-or-later
// The one-time start-up, once the window exists and before the loop: the input devices, the
// fixed OpenGL state, the font, level 1 and the textures, in that order (start_up.cpp).
#pragma once

void startUp();
