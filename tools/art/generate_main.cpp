// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the game's pictures, masks and sounds into the given folder, with the window's
// icon beside them and the desktop's icons in a folder of their own:
//   trovenza-art DATA_DIR   ->  DATA_DIR/Zelvorantes/..., DATA_DIR/Mascaras/...,
//                               DATA_DIR/trovenza-icon.bmp, DATA_DIR/icons/trovenza-SIZE.png
//                               DATA_DIR/icons/trovenza.svg and .ico (for Windows)
// The same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "art.h"
#include "files.h"

namespace {

// Path prefix for all output, set by main from its argument before anything is saved; the helpers
// put names relative to it after a slash.
std::string root;
// The helpers only ever clear this, so one failed file does not stop the others, and main turns it
// into the exit status.
bool ok = true;

void save(const std::string& name, const art::Image& image) {
    if (!art::writeBmp(root + "/" + name, image)) {
        std::fprintf(stderr, "trovenza-art: cannot write %s/%s\n", root.c_str(), name.c_str());
        ok = false;
    }
}

// A sprite's picture under Zelvorantes/NAME.BMP and its mask under Mascaras/MNAME.BMP.
void saveSprite(const std::string& name, const art::Canvas& canvas, bool turned) {
    // Both files come from one canvas with the same turned flag, so picture and mask match pixel
    // for pixel. For "tux07" they are Zelvorantes/tux07.BMP and Mascaras/Mtux07.BMP.
    save("Zelvorantes/" + name + ".BMP", art::pictureOf(canvas, turned));
    save("Mascaras/M" + name + ".BMP", art::maskOf(canvas, turned));
}

// Unlike in saveSprite, the name brings its own extension.
void saveSound(const std::string& name, const std::vector<double>& samples) {
    if (!art::writeWav(root + "/Zelvorantes/" + name, samples, art::SOUND_RATE)) {
        std::fprintf(stderr, "trovenza-art: cannot write %s/Zelvorantes/%s\n", root.c_str(), name.c_str());
        ok = false;
    }
}

void saveIcons() {
    // The write has already run by the time this is called, as its first argument; the lambda only
    // reports the result. It needs no capture because root and ok are globals.
    auto check = [](bool written, const std::string& name) {
        if (written) return;
        std::fprintf(stderr, "trovenza-art: cannot write %s/%s\n", root.c_str(), name.c_str());
        ok = false;
    };
    check(art::writeBmpWithAlpha(root + "/trovenza-icon.bmp", art::iconCanvas(64)), "trovenza-icon.bmp");
    for (int size : {32, 64, 128, 256}) {
        const std::string name = "icons/trovenza-" + std::to_string(size) + ".png";
        check(art::writePng(root + "/" + name, art::iconCanvas(size)), name);
    }
    check(art::writeText(root + "/icons/trovenza.svg", art::iconSvg()), "icons/trovenza.svg");
    std::vector<art::Canvas> windowsSizes;
    // 256 is the largest side writeIco takes.
    for (int size : {16, 32, 48, 256}) windowsSizes.push_back(art::iconCanvas(size));
    check(art::writeIco(root + "/icons/trovenza.ico", windowsSizes), "icons/trovenza.ico");
}

// Pads with a zero to at least two digits: 7 gives "07" and 12 gives "12".
std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trovenza-art DATA_DIR\n");
        return 2;
    }
    root = argv[1];
    // Passing an error_code keeps create_directories from throwing. A folder that already exists
    // is no error, so a second run writes into the same tree.
    std::error_code error;
    std::filesystem::create_directories(root + "/Zelvorantes", error);
    std::filesystem::create_directories(root + "/Mascaras", error);
    std::filesystem::create_directories(root + "/icons", error);

    // Frame numbers are padded here (tux00) but alien kinds are not (alien0).
    for (int i = 0; i < art::PENGUIN_FRAMES; ++i)
        saveSprite("tux" + twoDigits(i), art::penguinSprite(i), false);
    for (int i = 0; i < art::ALIEN_KINDS; ++i)
        saveSprite("alien" + std::to_string(i), art::alienSprite(i), true);
    for (int i = 0; i < art::PENGUIN_BLAST_FRAMES; ++i)
        saveSprite("explonave" + twoDigits(i), art::penguinBlastSprite(i), false);
    for (int i = 0; i < art::ALIEN_BLAST_FRAMES; ++i)
        saveSprite("explosion" + twoDigits(i), art::alienBlastSprite(i), true);
    saveSprite("Laser", art::laserSprite(), false);
    saveSprite("LaserMalos", art::enemyLaserSprite(), true);
    // Full screens are saved without a mask, so they bypass saveSprite.
    save("Zelvorantes/Fondo.BMP", art::pictureOf(art::backgroundPicture(), false));
    save("Zelvorantes/Presentacion.BMP", art::pictureOf(art::titlePicture(), false));
    save("Zelvorantes/GameOver.BMP", art::pictureOf(art::gameOverPicture(), false));

    saveSound("fx38.wav", art::laserZap());
    saveSound("gun5.wav", art::alienCrunch());
    saveSound("exp0.wav", art::deepExplosion());
    saveIcons();
    // 2 means wrong usage, 1 that at least one write failed.
    return ok ? 0 : 1;
}
