// SPDX-License-Identifier: GPL-3.0-or-later
// loadTextures over a folder of small fixture files: one texture per file in the set-up
// order, each with its own file's contents; missing and unreadable files are reported in
// reading order and leave textures that draw untextured.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "render/bmp_bytes.h"
#include "render/offscreen.h"
#include "render/sprites.h"
#include "render/textures.h"

namespace {

// One fixture file and the global that loadTextures fills from it. The texture is held by pointer
// because the list is built before loading, so the name has to be read through it afterwards.
struct Asset {
    std::string file;
    uint32_t* texture;
    int width, height;
};

// Every file in reading order.
std::vector<Asset> assetsInReadingOrder() {
    // The position in this list is the file's identity: it picks the file's colour and fixes where
    // its error message is expected. Each picture of a set is followed directly by its mask, while
    // the two single masks come last, after all the single pictures. Reordering entries changes
    // what the tests below expect.
    std::vector<Asset> assets;
    char picture[64], mask[64];
    auto set = [&](const char* pictureFormat, const char* maskFormat, int count, uint32_t* pictures,
                   uint32_t* masks) {
        for (int i = 0; i < count; ++i) {
            std::snprintf(picture, sizeof picture, pictureFormat, i);
            std::snprintf(mask, sizeof mask, maskFormat, i);
            assets.push_back({picture, &pictures[i], 8, 8});
            assets.push_back({mask, &masks[i], 8, 8});
        }
    };
    set("Zelvorantes/tux%02d.BMP", "Mascaras/Mtux%02d.BMP", TUX_FRAMES, tuxTextures, tuxMaskTextures);
    set("Zelvorantes/alien%d.BMP", "Mascaras/Malien%d.BMP", ALIEN_TYPES, alienTextures, alienMaskTextures);
    set("Zelvorantes/explonave%02d.BMP", "Mascaras/Mexplonave%02d.BMP", SHIP_EXPLOSION_FRAMES,
        shipExplosionTextures, shipExplosionMaskTextures);
    set("Zelvorantes/explosion%02d.BMP", "Mascaras/Mexplosion%02d.BMP", EXPLOSION_FRAMES, explosionTextures,
        explosionMaskTextures);
    assets.push_back({"Zelvorantes/Laser.BMP", &laserTexture, 4, 4});
    assets.push_back({"Zelvorantes/LaserMalos.BMP", &enemyLaserTexture, 4, 4});
    assets.push_back({"Zelvorantes/Fondo.BMP", &backgroundTexture, 16, 8});
    assets.push_back({"Zelvorantes/Presentacion.BMP", &titleTexture, 16, 8});
    assets.push_back({"Zelvorantes/GameOver.BMP", &gameOverTexture, 16, 8});
    assets.push_back({"Mascaras/MLaser.BMP", &laserMaskTexture, 4, 4});
    assets.push_back({"Mascaras/MLaserMalos.BMP", &enemyLaserMaskTexture, 4, 4});
    return assets;
}

// Each file is one colour of its own.
Rgb colourOf(std::size_t k) {
    // With 87 files, k runs from 0 to 86, so red is 1..87, green 200..114 and blue 50..136: all
    // fit a byte and no two files share a colour. File 40, for example, is {41, 160, 90}.
    return Rgb{static_cast<int>(k + 1), static_cast<int>(200 - k), static_cast<int>(50 + k)};
}

void writeAllAssets(const std::vector<Asset>& assets) {
    // The paths are relative, so the caller needs its ScratchDir in place before calling this.
    std::filesystem::create_directories("Zelvorantes");
    std::filesystem::create_directories("Mascaras");
    for (std::size_t k = 0; k < assets.size(); ++k)
        writeBmp(assets[k].file, assets[k].width, assets[k].height, [&](int, int) { return colourOf(k); });
}

int levelParameter(uint32_t texture, int level, GLenum name) {
    // The texture stays bound on return, and callers rely on that for the glGetTexParameteriv and
    // glGetTexImage calls that follow.
    glBindTexture(GL_TEXTURE_2D, texture);
    // Starting from -1 keeps a query that wrote nothing from passing as width 0, which stands for
    // a level without an image.
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

}  // namespace

TEST(LoadTextures, MakesOneTexturePerFileFromItsContents) {
    Offscreen gl;
    ScratchDir dir;
    const std::vector<Asset> assets = assetsInReadingOrder();
    // 40 picture and mask pairs make 80 files, and the 7 single ones bring it to 87.
    ASSERT_EQ(assets.size(), 87u);
    writeAllAssets(assets);

    testing::internal::CaptureStderr();
    loadTextures();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // This has to be read before the loop below, since levelParameter binds each texture it looks
    // at. The last texture set up is the one left bound.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), gameOverTexture);

    std::set<uint32_t> names;
    for (std::size_t k = 0; k < assets.size(); ++k) {
        const Asset& asset = assets[k];
        SCOPED_TRACE(asset.file);
        const uint32_t texture = *asset.texture;
        // The set drops duplicates, so its final size of 87 shows that no two files share a
        // texture.
        names.insert(texture);
        EXPECT_EQ(levelParameter(texture, 0, GL_TEXTURE_WIDTH), asset.width);
        EXPECT_EQ(levelParameter(texture, 0, GL_TEXTURE_HEIGHT), asset.height);
        EXPECT_EQ(levelParameter(texture, 1, GL_TEXTURE_WIDTH), 0);  // no mipmaps
        GLint minFilter = 0, magFilter = 0, wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        // GL's default minifying filter needs mipmaps; with only level 0 present, GL_LINEAR is
        // what keeps the texture usable.
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
        EXPECT_EQ(wrap, GL_REPEAT);
        // The widths 4, 8 and 16 give rows of 12, 24 and 48 bytes, all multiples of the default
        // pack alignment of 4, so there is no padding and this size is exact.
        std::vector<unsigned char> texels(static_cast<std::size_t>(asset.width) * asset.height * 3);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        EXPECT_EQ((Rgb{texels[0], texels[1], texels[2]}), colourOf(k));
    }
    EXPECT_EQ(names.size(), 87u);

    // Names are asked for set by set: all pictures of a set, then all its masks; then the
    // single textures one at a time. A fresh context hands them out from 1 upward.
    std::vector<uint32_t> inSetUpOrder;
    auto add = [&](const uint32_t* textures, int count) { inSetUpOrder.insert(inSetUpOrder.end(), textures, textures + count); };
    add(tuxTextures, TUX_FRAMES);
    add(tuxMaskTextures, TUX_FRAMES);
    add(alienTextures, ALIEN_TYPES);
    add(alienMaskTextures, ALIEN_TYPES);
    add(shipExplosionTextures, SHIP_EXPLOSION_FRAMES);
    add(shipExplosionMaskTextures, SHIP_EXPLOSION_FRAMES);
    add(explosionTextures, EXPLOSION_FRAMES);
    add(explosionMaskTextures, EXPLOSION_FRAMES);
    for (uint32_t single : {laserTexture, laserMaskTexture, enemyLaserTexture, enemyLaserMaskTexture,
                            backgroundTexture, titleTexture, gameOverTexture})
        inSetUpOrder.push_back(single);
    // This order differs from the reading order: the mask of tux 0 is file 1 in the list, but its
    // name is TUX_FRAMES + 1, after all the tux pictures.
    for (std::size_t i = 0; i < inSetUpOrder.size(); ++i) EXPECT_EQ(inSetUpOrder[i], i + 1);
}

// Read in turn, or read ahead on their own thread from before the context exists: the same
// boxes in the same order, shown while the textures are made.
TEST(LoadTextures, ReportsBadFilesInReadingOrderAndGoesOn) {
    for (const bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "read in turn");
        // Each pass gets its own folder and a full set of files, so damage done in one pass does
        // not carry over to the next.
        ScratchDir dir;
        const std::vector<Asset> assets = assetsInReadingOrder();
        writeAllAssets(assets);

        // 60 bytes are enough for the header to be accepted, so the file fails on its missing
        // pixel rows instead.
        auto truncate = [](const char* path) { std::filesystem::resize_file(path, 60); };
        // Starts from a white 8 x 8 picture, 8 rows of 24 bytes, and lets the caller spoil one
        // property, so that the expected message can only come from that change.
        auto craft = [](const char* path, auto change) {
            BmpBytes bmp;
            bmp.width = bmp.height = 8;
            bmp.pixels.assign(8 * 24, 0xff);
            change(bmp);
            writeBytes(path, bmp.bytes());
        };
        std::filesystem::remove("Zelvorantes/tux00.BMP");
        truncate("Zelvorantes/alien1.BMP");
        craft("Mascaras/Mexplosion03.BMP", [](BmpBytes& b) { b.compression = 4; });
        // The pixel data stays at 192 bytes, far too little for sides of 1048576, yet the message
        // expected is the one about the side: the size limit is checked before the row data.
        craft("Zelvorantes/Fondo.BMP", [](BmpBytes& b) { b.width = b.height = 1 << 20; });
        std::filesystem::remove("Mascaras/MLaser.BMP");

        testing::internal::CaptureStderr();
        // Reading may begin at once on another thread, so this comes after the files are damaged
        // and before the context is created.
        if (readAhead) startReadingPictures();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing shown before the textures are made

        Offscreen gl;
        testing::internal::CaptureStderr();
        loadTextures();
        // The whole output is compared, so an extra, missing or misplaced message fails too.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Error: Error al abrir el archivo Zelvorantes/tux00.BMP (No such file or directory)\n"
                  "Error: Image file conversion error. (Zelvorantes/alien1.BMP: pixel rows run past the end of the file)\n"
                  "Error: Image file conversion error. (Mascaras/Mexplosion03.BMP: unsupported compression)\n"
                  "Error: Image file conversion error. (Zelvorantes/Fondo.BMP: a side larger than 2048)\n"
                  "Error: Error al abrir el archivo Mascaras/MLaser.BMP (No such file or directory)\n");

        for (uint32_t empty : {tuxTextures[0], alienTextures[1], explosionMaskTextures[3], backgroundTexture,
                               laserMaskTexture}) {
            // A bad file still gets a texture name, but no image is uploaded to it, hence the
            // width of 0 at level 0.
            EXPECT_NE(empty, 0u);
            EXPECT_EQ(levelParameter(empty, 0, GL_TEXTURE_WIDTH), 0);
        }
        EXPECT_EQ(levelParameter(tuxMaskTextures[0], 0, GL_TEXTURE_WIDTH), 8);  // the pair's mask was still read
        EXPECT_EQ(levelParameter(titleTexture, 0, GL_TEXTURE_WIDTH), 16);
        // An early, a middle and the last file, none of them damaged: 1 is the mask of the missing
        // tux00, and 86 follows the missing MLaser.
        for (std::size_t k : {std::size_t{1}, std::size_t{40}, assets.size() - 1}) {
            glBindTexture(GL_TEXTURE_2D, *assets[k].texture);
            // 256 bytes hold an 8 x 8 RGB image, which takes 192. A 16 x 8 picture would need 384,
            // so the indices above must not select one.
            unsigned char texel[4 * 8 * 8];
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
            EXPECT_EQ((Rgb{texel[0], texel[1], texel[2]}), colourOf(k)) << assets[k].file;
        }

        // A texture without contents draws its quad untextured, in the current colour.
        gl.fill(Rgb{0, 0, 255});
        // White on a blue frame tells an untextured quad from one that was not drawn at all.
        glColor3f(1.0f, 1.0f, 1.0f);
        drawBackground();
        EXPECT_EQ(gl.count(0, 0, Offscreen::WIDTH, Offscreen::HEIGHT, [](Rgb c) { return c != WHITE; }), 0);
    }
}

TEST(LoadTextures, RowsOfAnyWidthArriveUnskewed) {
    Offscreen gl;
    ScratchDir dir;
    writeAllAssets(assetsInReadingOrder());
    // 6 pixels make 18 bytes a row, not a multiple of the default unpack alignment.
    auto texel = [](int x, int y) { return Rgb{40 * x, 100 * y, 7}; };
    // Replaces the 8 x 8 file just written, so it must come after writeAllAssets. Each texel has a
    // colour of its own, which makes a shifted row visible.
    writeBmp("Zelvorantes/tux05.BMP", 6, 2, texel);
    loadTextures();

    glBindTexture(GL_TEXTURE_2D, tuxTextures[5]);
    std::vector<unsigned char> texels(6 * 2 * 3 + 8);
    // Packs the rows without padding, so texel (0, 1) is at byte 18, as the index below assumes;
    // with an alignment of 4 it would be at byte 20.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x) {
            const unsigned char* t = &texels[static_cast<std::size_t>(3 * (6 * y + x))];
            EXPECT_EQ((Rgb{t[0], t[1], t[2]}), texel(x, y)) << "texel " << x << ", " << y;
        }
    }
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Whatever alignment the upload uses, the default has to be back in force afterwards, because
    // it is context state shared with later uploads.
    EXPECT_EQ(alignment, 4);
}
