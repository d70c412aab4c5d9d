// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pictures and sounds, painted in code.
//
// Sprites are painted in world units as the game draws them: the 100 x 100 square of the
// player, the aliens and the explosions, the 25 x 25 square of a shot. Upright sprites
// (the penguin and its bolt) use the square from its lower-left corner, x and y in 0..100;
// turned sprites (aliens, their explosions and their plasma) use it from its upper-right
// corner, x and y in -100..0, exactly as the hit boxes are given.
#pragma once

#include <string>
#include <vector>

#include "raster.h"

namespace art {

constexpr int SPRITE_PIXELS = 128;  // a 100-unit sprite square
constexpr int SHOT_PIXELS = 32;     // a 25-unit shot square
constexpr int SCREEN_PIXELS = 1024; // full-screen pictures, stretched to 800 x 600

constexpr int PENGUIN_FRAMES = 20;
constexpr int PENGUIN_UPRIGHT_FRAME = 11;
constexpr int ALIEN_KINDS = 3;
constexpr int ALIEN_BLAST_FRAMES = 10;
constexpr int PENGUIN_BLAST_FRAMES = 7;

// The lean of a tilt frame, in degrees, anticlockwise (to the left) positive.
double penguinLean(int frame);

// Painters in a sprite's own units, so the title can reuse them at any size.
void drawPenguin(Painter& painter, double lean);
void drawAlien(Painter& painter, int kind);
void drawLaser(Painter& painter);
void drawEnemyLaser(Painter& painter);
void drawFeather(Painter& painter, Vec2 centre, double size, double angle, bool white, double fade);

// The sprite canvases, as drawn (the writer turns the turned ones).
Canvas penguinSprite(int frame);
Canvas alienSprite(int kind);
Canvas alienBlastSprite(int frame);
Canvas penguinBlastSprite(int frame);
Canvas laserSprite();
Canvas enemyLaserSprite();

// Full-screen pictures.
Canvas backgroundPicture();
Canvas titlePicture();
Canvas gameOverPicture();

// The scene behind the play field, in screen units (800 x 600, y up); the background and
// the title share it.
void drawSpace(Painter& screen, double dim, Vec2 planet, double planetRadius, Vec2 moon);
void drawIceField(Painter& screen);

// The icon at `pixels` a side, and the same picture as an SVG document.
Canvas iconCanvas(int pixels);
std::string iconSvg();

// Sounds, mono, SOUND_RATE samples a second, in [-1, 1].
constexpr int SOUND_RATE = 22050;
std::vector<double> laserZap();
std::vector<double> alienCrunch();
std::vector<double> deepExplosion();

// A painter over a sprite canvas in the units above.
Painter uprightSpritePainter(Canvas& canvas, double units);
Painter turnedSpritePainter(Canvas& canvas, double units);

// Fades everything within `pixels` of the canvas edge, so that no colour reaches the
// border, which texture filtering would wrap to the opposite side.
void clearBorder(Canvas& canvas, int pixels);

}  // namespace art
