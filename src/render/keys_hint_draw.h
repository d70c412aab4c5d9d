// SPDX-License-Identifier: GPL-3.0-or-later
// The keys hint's picture: when it is drawn is the shell's (shell/keys_hint.h).
#pragma once

// "F1: teclas y opciones" at the top of the frame, in the middle, on a dark plate.
void drawKeysHint();
