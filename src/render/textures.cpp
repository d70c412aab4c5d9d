#include "render/textures.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "game/data_file.h"
#include "platform/message_box.h"

uint32_t tuxTextures[TUX_FRAMES];
uint32_t tuxMaskTextures[TUX_FRAMES];
uint32_t alienTextures[ALIEN_TYPES];
uint32_t alienMaskTextures[ALIEN_TYPES];
uint32_t shipExplosionTextures[SHIP_EXPLOSION_FRAMES];
uint32_t shipExplosionMaskTextures[SHIP_EXPLOSION_FRAMES];
uint32_t explosionTextures[EXPLOSION_FRAMES];
uint32_t explosionMaskTextures[EXPLOSION_FRAMES];
uint32_t laserTexture;
uint32_t laserMaskTexture;
uint32_t enemyLaserTexture;
uint32_t enemyLaserMaskTexture;
uint32_t backgroundTexture;
uint32_t titleTexture;
uint32_t gameOverTexture;

RgbImage* loadImage(const char* path) {
    // The reader opens the file again itself; this first opening only tells a missing
    // file apart, in the program's own words. Anything but a regular file counts as missing.
    const char* reason = nullptr;
    std::FILE* file = openDataFile(path, "r", &reason);
    if (!file) {
        char text[256];
        std::snprintf(text, sizeof text, "Error al abrir el archivo %s", path);  // cut, not overrun, for a long path
        showMessageBox(nullptr, text, "Error", BOX_OK, reason);
        return nullptr;
    }
    std::fclose(file);
    return dibImageLoad(path);
}

// One set of sprites: pictures and masks under numbered names, read and set up in pairs.
struct SpriteSet {
    const char* pictureFormat;
    const char* maskFormat;
    int count;
    uint32_t* pictures;
    uint32_t* masks;
};

static const SpriteSet spriteSets[] = {
    {"Zelvorantes/tux%02d.BMP", "Mascaras/Mtux%02d.BMP", TUX_FRAMES, tuxTextures, tuxMaskTextures},
    {"Zelvorantes/alien%d.BMP", "Mascaras/Malien%d.BMP", ALIEN_TYPES, alienTextures, alienMaskTextures},
    {"Zelvorantes/explonave%02d.BMP", "Mascaras/Mexplonave%02d.BMP", SHIP_EXPLOSION_FRAMES,
     shipExplosionTextures, shipExplosionMaskTextures},
    {"Zelvorantes/explosion%02d.BMP", "Mascaras/Mexplosion%02d.BMP", EXPLOSION_FRAMES,
     explosionTextures, explosionMaskTextures},
};

// The single pictures in their reading order, and the order their textures are made in.
enum Single { Laser, LaserMalos, Fondo, Presentacion, GameOverPicture, MLaser, MLaserMalos, SINGLES };
static const char* const singleFiles[SINGLES] = {
    "Zelvorantes/Laser.BMP",        "Zelvorantes/LaserMalos.BMP", "Zelvorantes/Fondo.BMP",
    "Zelvorantes/Presentacion.BMP", "Zelvorantes/GameOver.BMP",   "Mascaras/MLaser.BMP",
    "Mascaras/MLaserMalos.BMP",
};
static const Single singleSetUpOrder[SINGLES] = {Laser,  MLaser,       LaserMalos,     MLaserMalos,
                                                 Fondo, Presentacion, GameOverPicture};
static uint32_t* const singleTextures[SINGLES] = {&laserTexture,      &enemyLaserTexture, &backgroundTexture,
                                                  &titleTexture,      &gameOverTexture,   &laserMaskTexture,
                                                  &enemyLaserMaskTexture};

static void setUpTexture(uint32_t name, const RgbImage* image) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if (!image) return;
    // The rows are tightly packed. OpenGL's default unpack alignment of 4 reads them as
    // they are when a row's bytes are a multiple of 4, as every picture of the game's is;
    // any other width would make it read past the image, so such a file is uploaded with
    // an alignment of 1 and the default is put back.
    const bool oddRows = (image->pixelWidth * 3) % 4 != 0;
    if (oddRows) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->pixelWidth, image->pixelHeight, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, image->pixels);
    if (oddRows) glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

static void releaseImage(RgbImage* image) {
    if (!image) return;
    std::free(image->pixels);
    std::free(image);
}

void loadTextures() {
    // Every name is asked for first, set by set as the textures are set up; then each file
    // is read, its texture made and its image freed before the next file is read, so that
    // no more than one picture is ever held in memory.
    for (const SpriteSet& sprites : spriteSets) {
        glGenTextures(sprites.count, sprites.pictures);
        glGenTextures(sprites.count, sprites.masks);
    }
    for (Single s : singleSetUpOrder) glGenTextures(1, singleTextures[s]);

    auto makeTexture = [](uint32_t name, const char* path) {
        RgbImage* image = loadImage(path);
        setUpTexture(name, image);
        releaseImage(image);
    };
    char path[64];
    for (const SpriteSet& sprites : spriteSets) {
        for (int i = 0; i < sprites.count; ++i) {
            std::snprintf(path, sizeof path, sprites.pictureFormat, i);
            makeTexture(sprites.pictures[i], path);
            std::snprintf(path, sizeof path, sprites.maskFormat, i);
            makeTexture(sprites.masks[i], path);
        }
    }
    for (int s = 0; s < SINGLES; ++s) makeTexture(*singleTextures[s], singleFiles[s]);

    // The game-over texture, last in the set-up order, is the one left bound.
    glBindTexture(GL_TEXTURE_2D, gameOverTexture);
}
