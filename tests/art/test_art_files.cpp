// SPDX-License-Identifier: GPL-3.0-or-later
// The generated data as the game will read it: every picture, mask and sound under its
// exact name, in sizes OpenGL 1.1 takes unchanged, masks that fit their pictures, sprites
// that fill their hit boxes as drawn, and sounds that are neither silent nor clipped.
// Files are read back with SDL, the game's own loader.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/world.h"

namespace {

const std::string DATA = TROVENZA_DATA_DIR;

struct Rgb24 {
    int width = 0, height = 0;
    int bitsInFile = 0;
    std::vector<uint8_t> rgb;  // row 0 at the bottom, as the texture takes it

    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Loads a BMP with SDL; an empty image (width 0) if it cannot.
Rgb24 loadBmp(const std::string& relative) {
    Rgb24 image;
    SDL_Surface* loaded = SDL_LoadBMP((DATA + "/" + relative).c_str());
    if (!loaded) return image;
    image.bitsInFile = loaded->format->BitsPerPixel;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return image;
    image.width = rgb->w;
    image.height = rgb->h;
    image.rgb.resize(static_cast<size_t>(rgb->w) * rgb->h * 3);
    for (int y = 0; y < rgb->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgb->pixels) + (rgb->h - 1 - y) * rgb->pitch;
        std::copy(row, row + rgb->w * 3, image.rgb.begin() + static_cast<size_t>(y) * rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    return image;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

struct SpriteSet {
    std::string name;  // without folder, "M" or ".BMP"
    int side;          // pixels
    bool turned;
};

std::vector<SpriteSet> allSprites() {
    std::vector<SpriteSet> list;
    for (int i = 0; i < 20; ++i) list.push_back({"tux" + twoDigits(i), 128, false});
    for (int i = 0; i < 3; ++i) list.push_back({"alien" + std::to_string(i), 128, true});
    for (int i = 0; i < 7; ++i) list.push_back({"explonave" + twoDigits(i), 128, false});
    for (int i = 0; i < 10; ++i) list.push_back({"explosion" + twoDigits(i), 128, true});
    list.push_back({"Laser", 32, false});
    list.push_back({"LaserMalos", 32, true});
    return list;
}

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

TEST(ArtFiles, EveryPictureAndMaskIsThereInSizesTheTexturesTake) {
    std::vector<std::pair<std::string, int>> expected;  // file, side in pixels
    for (const SpriteSet& s : allSprites()) {
        expected.push_back({"Zelvorantes/" + s.name + ".BMP", s.side});
        expected.push_back({"Mascaras/M" + s.name + ".BMP", s.side});
    }
    for (const char* screen : {"Fondo", "Presentacion", "GameOver"})
        expected.push_back({std::string("Zelvorantes/") + screen + ".BMP", 1024});
    ASSERT_EQ(expected.size(), 87u);

    for (const auto& [file, side] : expected) {
        SCOPED_TRACE(file);
        // The exact name, case and ".BMP" included, must be in the folder's listing.
        std::filesystem::path path = std::filesystem::path(DATA) / file;
        bool listed = false;
        for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
            listed = listed || entry.path().filename() == path.filename();
        EXPECT_TRUE(listed);
        Rgb24 image = loadBmp(file);
        ASSERT_GT(image.width, 0) << SDL_GetError();
        EXPECT_EQ(image.bitsInFile, 24);
        EXPECT_TRUE(powerOfTwo(image.width) && powerOfTwo(image.height));
        EXPECT_EQ(image.width % 4, 0);
        EXPECT_EQ(image.width, side);
        EXPECT_EQ(image.height, side);
    }
}

// The window's icon as SDL loads it: straight (not premultiplied) colour with its alpha, so
// the anti-aliased edge of the disc keeps the rim's colour instead of fading to black.
TEST(ArtFiles, WindowIconLoadsWithItsTransparency) {
    SDL_Surface* loaded = SDL_LoadBMP((DATA + "/trovenza-icon.bmp").c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    SDL_Surface* icon = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // R G B A bytes
    EXPECT_NE(loaded->format->Amask, 0u);
    SDL_FreeSurface(loaded);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->w, 64);
    ASSERT_EQ(icon->h, 64);
    auto at = [&](int x, int y) {  // y from the top
        return static_cast<const uint8_t*>(icon->pixels) + y * icon->pitch + x * 4;
    };
    EXPECT_EQ(at(0, 0)[3], 0);
    EXPECT_EQ(at(63, 63)[3], 0);
    EXPECT_EQ(at(32, 32)[3], 255);
    int edgePixels = 0;
    for (int x = 0; x < 64; ++x) {  // along the middle row, the disc's rim: #1d4a7a
        const uint8_t* p = at(x, 32);
        if (p[3] == 0 || p[3] == 255) continue;
        ++edgePixels;
        EXPECT_NEAR(p[0], 0x1d, 12) << "x = " << x;
        EXPECT_NEAR(p[1], 0x4a, 12) << "x = " << x;
        EXPECT_NEAR(p[2], 0x7a, 12) << "x = " << x;
    }
    EXPECT_GE(edgePixels, 2);  // both sides of the disc are anti-aliased
    SDL_FreeSurface(icon);
}

TEST(ArtFiles, MasksFitTheirPicturesAndPicturesAreBlackWhereTheSceneShows) {
    for (const SpriteSet& s : allSprites()) {
        SCOPED_TRACE(s.name);
        Rgb24 picture = loadBmp("Zelvorantes/" + s.name + ".BMP");
        Rgb24 mask = loadBmp("Mascaras/M" + s.name + ".BMP");
        ASSERT_EQ(picture.width, mask.width);
        ASSERT_EQ(picture.height, mask.height);
        int litUnderWhite = 0, greyMask = 0, borderCovered = 0, drawn = 0;
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < mask.width; ++x) {
                const uint8_t* m = mask.at(x, y);
                const uint8_t* p = picture.at(x, y);
                if (m[0] != m[1] || m[1] != m[2]) ++greyMask;
                if (m[0] == 255 && (p[0] | p[1] | p[2]) != 0) ++litUnderWhite;
                if (m[0] < 230) ++drawn;  // the last wisps of smoke are faint
                // Texture filtering wraps at the edges: nothing may touch the outer ring.
                bool edge = x == 0 || y == 0 || x == mask.width - 1 || y == mask.height - 1;
                if (edge && m[0] != 255) ++borderCovered;
            }
        }
        EXPECT_EQ(litUnderWhite, 0);
        EXPECT_EQ(greyMask, 0);
        EXPECT_EQ(borderCovered, 0);
        EXPECT_GT(drawn, 0) << "an empty sprite";
    }
}

// How a sprite covers a hit box as the game draws it: a pixel's centre is placed in world
// units from the sprite's anchor (upright: right and up; turned: left and down).
struct BoxCoverage {
    double boxFilled;     // share of the box's pixels at least half covered
    double shapeInside;   // share of all coverage that lies inside the box
};

BoxCoverage coverage(const std::string& name, double worldSide, bool turned, const HitBox& box) {
    Rgb24 mask = loadBmp("Mascaras/M" + name + ".BMP");
    EXPECT_GT(mask.width, 0) << name;
    double inBox = 0, filled = 0, total = 0, inside = 0;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            double wx = (x + 0.5) * worldSide / mask.width, wy = (y + 0.5) * worldSide / mask.height;
            if (turned) {
                wx = -wx;
                wy = -wy;
            }
            double covered = 1.0 - mask.at(x, y)[0] / 255.0;
            bool within = wx > box.left && wx < box.right && wy > box.bottom && wy < box.top;
            total += covered;
            if (within) {
                inBox += 1;
                inside += covered;
                if (covered >= 0.5) filled += 1;
            }
        }
    }
    return {inBox > 0 ? filled / inBox : 0, total > 0 ? inside / total : 0};
}

TEST(ArtFiles, SpritesFillTheirHitBoxesAsDrawn) {
    struct Case {
        std::string name;
        double worldSide;
        bool turned;
        HitBox box;
        bool mostlyInside;  // the body itself must keep to the box
    };
    std::vector<Case> cases;
    for (int i = 0; i < 20; ++i)
        cases.push_back({"tux" + twoDigits(i), 100, false, playerBox, i == 11});
    for (int i = 0; i < 3; ++i)
        cases.push_back({"alien" + std::to_string(i), 100, true, alienBoxes[i], true});
    cases.push_back({"Laser", 25, false, playerShotBox, false});
    cases.push_back({"LaserMalos", 25, true, enemyShotBox, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCoverage got = coverage(c.name, c.worldSide, c.turned, c.box);
        EXPECT_GE(got.boxFilled, 0.6);
        if (c.mostlyInside) {
            EXPECT_GE(got.shapeInside, 0.8);
        }
    }
}

TEST(ArtFiles, AliensAreDrawnTurnedSoTheyShowUpright) {
    // The crab's eyes sit on stalks above its shell as drawn: stored turned, its top rows
    // as drawn are the file's bottom rows, so the file's lowest covered row is an eye
    // stalk that lies in the upper half of the square as drawn.
    Rgb24 mask = loadBmp("Mascaras/Malien0.BMP");
    ASSERT_EQ(mask.height, 128);
    int lowestCovered = -1;
    for (int y = 0; y < mask.height && lowestCovered < 0; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.at(x, y)[0] < 128) lowestCovered = y;
    // Covered from the file's row 30 or so: y = -30 as drawn, the top of the hit box.
    EXPECT_GE(lowestCovered, 30);
    EXPECT_LE(lowestCovered, 50);
}

struct Sound {
    SDL_AudioSpec spec{};
    std::vector<int16_t> samples;
};

Sound loadWav(const std::string& relative) {
    Sound sound;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV((DATA + "/" + relative).c_str(), &sound.spec, &data, &bytes)) return sound;
    sound.samples.resize(bytes / 2);
    std::memcpy(sound.samples.data(), data, sound.samples.size() * 2);
    SDL_FreeWAV(data);
    return sound;
}

TEST(ArtFiles, SoundsAreMonoPcmOfTheirLengthsAndNeitherSilentNorClippedNorClicking) {
    struct Case {
        const char* file;
        double shortest, longest;  // seconds
    };
    const Case cases[] = {
        {"Zelvorantes/fx38.wav", 0.15, 0.25},
        {"Zelvorantes/gun5.wav", 0.3, 0.5},
        {"Zelvorantes/exp0.wav", 1.2, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Sound sound = loadWav(c.file);
        ASSERT_FALSE(sound.samples.empty()) << SDL_GetError();
        EXPECT_EQ(sound.spec.format, AUDIO_S16LSB);
        EXPECT_EQ(sound.spec.channels, 1);
        double seconds = static_cast<double>(sound.samples.size()) / sound.spec.freq;
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);

        double sumSquares = 0;
        int peak = 0;
        for (int16_t s : sound.samples) {
            sumSquares += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        double rms = std::sqrt(sumSquares / sound.samples.size()) / 32768.0;
        EXPECT_GT(rms, 0.05) << "too quiet";
        EXPECT_LT(peak, 32000) << "clipped";
        EXPECT_GT(peak, 16000) << "too quiet";
        // Fades at both ends: no step from or to silence.
        EXPECT_LT(std::abs(sound.samples.front()), 300);
        EXPECT_LT(std::abs(sound.samples.back()), 300);
    }
}

std::vector<char> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ArtGenerator, TwoRunsWriteTheSameBytesAsTheBuild) {
    namespace fs = std::filesystem;
    const fs::path base =
        fs::path(::testing::TempDir()) / ("trovenza_art_runs_" + std::to_string(getpid()));
    fs::remove_all(base);
    for (const char* run : {"a", "b"}) {
        std::string command = std::string("\"") + TROVENZA_ART_EXE + "\" \"" + (base / run).string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    int compared = 0;
    for (const char* folder : {"Zelvorantes", "Mascaras", "icons"}) {
        for (const auto& entry : fs::directory_iterator(base / "a" / folder)) {
            SCOPED_TRACE(entry.path().string());
            std::vector<char> a = bytesOf(entry.path());
            EXPECT_EQ(a, bytesOf(base / "b" / folder / entry.path().filename()));
            EXPECT_EQ(a, bytesOf(fs::path(DATA) / folder / entry.path().filename()));
            ++compared;
        }
    }
    EXPECT_EQ(compared, 96);
    const std::vector<char> icon = bytesOf(base / "a" / "trovenza-icon.bmp");
    EXPECT_FALSE(icon.empty());
    EXPECT_EQ(icon, bytesOf(base / "b" / "trovenza-icon.bmp"));
    EXPECT_EQ(icon, bytesOf(fs::path(DATA) / "trovenza-icon.bmp"));
    fs::remove_all(base);
}

}  // namespace
