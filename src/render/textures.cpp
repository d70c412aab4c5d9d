#include "render/textures.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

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
    // file apart, in the program's own words.
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        char text[256];
        std::snprintf(text, sizeof text, "Error al abrir el archivo %s", path);  // cut, not overrun, for a long path
        showMessageBox(nullptr, text, "Error", BOX_OK);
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
static constexpr int SPRITE_SETS = sizeof spriteSets / sizeof spriteSets[0];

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
    constexpr int MAX_SET = TUX_FRAMES;
    RgbImage* pictures[SPRITE_SETS][MAX_SET] = {};
    RgbImage* masks[SPRITE_SETS][MAX_SET] = {};
    RgbImage* singles[SINGLES] = {};
    char path[64];

    for (int set = 0; set < SPRITE_SETS; ++set) {
        for (int i = 0; i < spriteSets[set].count; ++i) {
            std::snprintf(path, sizeof path, spriteSets[set].pictureFormat, i);
            pictures[set][i] = loadImage(path);
            std::snprintf(path, sizeof path, spriteSets[set].maskFormat, i);
            masks[set][i] = loadImage(path);
        }
    }
    for (int s = 0; s < SINGLES; ++s) singles[s] = loadImage(singleFiles[s]);

    for (int set = 0; set < SPRITE_SETS; ++set) {
        const SpriteSet& sprites = spriteSets[set];
        glGenTextures(sprites.count, sprites.pictures);
        glGenTextures(sprites.count, sprites.masks);
        for (int i = 0; i < sprites.count; ++i) {
            setUpTexture(sprites.pictures[i], pictures[set][i]);
            setUpTexture(sprites.masks[i], masks[set][i]);
        }
    }
    for (Single s : singleSetUpOrder) {
        glGenTextures(1, singleTextures[s]);
        setUpTexture(*singleTextures[s], singles[s]);
    }

    // After this the textures are the only copy of the pictures.
    for (int set = 0; set < SPRITE_SETS; ++set) {
        for (int i = 0; i < spriteSets[set].count; ++i) {
            releaseImage(pictures[set][i]);
            releaseImage(masks[set][i]);
        }
    }
    for (Single s : singleSetUpOrder) releaseImage(singles[s]);
}
