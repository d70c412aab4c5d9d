// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite pictures and masks as OpenGL textures, one name per file, made once at
// start-up and bound by the drawing code.
#pragma once

#include <cstdint>

#include "game/world.h"
#include "files/image.h"

constexpr int TUX_FRAMES = 20;
constexpr int SHIP_EXPLOSION_FRAMES = 7;
constexpr int EXPLOSION_FRAMES = 10;

extern uint32_t tuxTextures[TUX_FRAMES];
extern uint32_t tuxMaskTextures[TUX_FRAMES];
extern uint32_t alienTextures[ALIEN_TYPES];
extern uint32_t alienMaskTextures[ALIEN_TYPES];
extern uint32_t shipExplosionTextures[SHIP_EXPLOSION_FRAMES];
extern uint32_t shipExplosionMaskTextures[SHIP_EXPLOSION_FRAMES];
extern uint32_t explosionTextures[EXPLOSION_FRAMES];
extern uint32_t explosionMaskTextures[EXPLOSION_FRAMES];
extern uint32_t laserTexture;
extern uint32_t laserMaskTexture;
extern uint32_t enemyLaserTexture;
extern uint32_t enemyLaserMaskTexture;
extern uint32_t backgroundTexture;
extern uint32_t titleTexture;
extern uint32_t gameOverTexture;

// Starts reading and decoding the 87 files, in their reading order, on a thread of its own,
// for loadTextures to find ready; nothing is shown from that thread. Called once the data
// folder is entered. Without threads (the Windows build) it does nothing.
void startReadingPictures();

// Reads all 87 files from "Zelvorantes/" and "Mascaras/" and makes their textures, each
// picture freed as soon as its texture holds it. A file that cannot be read is reported in
// a box, in reading order; its texture keeps its name with no contents.
void loadTextures();

// A new image owned by the caller, or null (after a box) when the file cannot be opened
// or read as a BMP. The file is opened once; only a regular file is, anything else is
// reported as missing.
RgbImage* loadImage(const char* path);
