// What one frame shows: the intro's phase for the current moment, then the game scene.
#pragma once

void drawScene();
