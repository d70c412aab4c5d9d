// SPDX-License-Identifier: GPL-3.0-or-later
// The game in its current state: the background, the formation, the player and the shots,
// or the game-over picture. It reads the world and changes nothing in it.
#pragma once

void drawGameScene();
void drawPlayer();
void drawAliens();
void drawShots();
