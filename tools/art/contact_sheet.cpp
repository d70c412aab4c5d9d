// SPDX-License-Identifier: GPL-3.0-or-later
// The contact sheet: every picture and mask of a data folder on one page, to look at.
//   trovenza-contact-sheet DATA_DIR SHEET.BMP [SCENE.BMP]
// Each sprite shows three ways: as the game draws it (mask multiplied, picture added, turned
// sprites turned) over a checkerboard, its picture, and its mask. The full-screen pictures
// show as the game stretches them. SCENE.BMP, if given, is a mock-up of a moment of play
// at the screen's own size, drawn the same way the game draws. A picture that is missing or
// refused by the BMP header check is reported and left out.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files.h"
#include "files/bmp_decode.h"
#include "files/bmp_guard.h"
#include "files/data_file.h"
#include "stroke_font.h"

namespace {

using art::Canvas;
using art::Rgb;

struct Picture {
    int width = 0, height = 0;
    std::vector<float> rgb;  // row 0 at the bottom, as the texture has it
    bool present = false;

    Rgb texel(int x, int y) const {
        x = (x % width + width) % width;  // GL_REPEAT
        y = (y % height + height) % height;
        const float* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // Bilinear lookup at texture coordinates (s, t), as GL_LINEAR samples.
    Rgb sample(double s, double t) const {
        double x = s * width - 0.5, y = t * height - 0.5;
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        double fx = x - x0, fy = y - y0;
        Rgb a = art::mixRgb(texel(x0, y0), texel(x0 + 1, y0), fx);
        Rgb b = art::mixRgb(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx);
        return art::mixRgb(a, b, fy);
    }
};

// A picture that did not load has no size: whatever draws from it must skip it. Read as the
// game reads it: the file once (a regular file, within the size limit), its headers checked,
// then decoded in every form the game accepts.
Picture load(const std::string& path) {
    Picture picture;
    std::vector<unsigned char> file;
    const char* reason = nullptr;
    BmpLayout layout;
    if (!readDataFile(path.c_str(), file, BMP_MAX_FILE_BYTES, &reason) ||
        bmpHeaderProblem(file.data(), file.size(), file.size(), &reason, &layout)) {
        std::fprintf(stderr, "contact sheet: %s: %s (left out)\n", path.c_str(), reason ? reason : "unreadable");
        return picture;
    }
    RgbImage* image = bmpDecode(file.data(), file.size(), layout);
    if (!image) {
        std::fprintf(stderr, "contact sheet: %s: no memory for the picture (left out)\n", path.c_str());
        return picture;
    }
    picture.width = image->pixelWidth;
    picture.height = image->pixelHeight;
    picture.present = true;
    // Both bottom row first, in tight rows of red, green and blue.
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    for (size_t i = 0; i < picture.rgb.size(); ++i) picture.rgb[i] = image->pixels[i] / 255.0f;
    std::free(image->pixels);
    std::free(image);
    return picture;
}

void set(Canvas& sheet, int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= sheet.width() || y >= sheet.height()) return;
    float* p = sheet.at(x, y);
    p[0] = static_cast<float>(art::clamp01(c.r));
    p[1] = static_cast<float>(art::clamp01(c.g));
    p[2] = static_cast<float>(art::clamp01(c.b));
    p[3] = 1.0f;
}
Rgb get(Canvas& sheet, int x, int y) {
    const float* p = sheet.at(x, y);
    return {p[0], p[1], p[2]};
}

Rgb checker(int x, int y) {
    return ((x / 8 + y / 8) % 2) ? art::hex(0x9a9a9a) : art::hex(0x5a5a5a);
}

// Sheet y grows upward; tiles are placed by their lower-left corner.
void drawTile(Canvas& sheet, int left, int bottom, int size, const Picture& picture,
              const Picture* mask, bool turned) {
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int sx = x * picture.width / size, sy = y * picture.height / size;
            if (turned) {
                sx = picture.width - 1 - sx;
                sy = picture.height - 1 - sy;
            }
            Rgb c = picture.present ? picture.texel(sx, sy) : art::hex(0xff00ff);
            if (mask) {
                Rgb m = mask->present ? mask->texel(sx, sy) : Rgb{};
                Rgb b = checker(x, y);
                c = Rgb{b.r * m.r, b.g * m.g, b.b * m.b} + c;
            }
            set(sheet, left + x, bottom + y, c);
        }
    }
}

void label(Canvas& sheet, const std::string& text, double x, double y, double size) {
    art::Painter painter(sheet);
    art::paintText(painter, art::layoutText(text, {x, y}, size, 0.9), art::hex(0xffffff));
}

struct Sprite {
    std::string name;
    bool turned;
    bool shot;
};

std::vector<Sprite> sprites() {
    std::vector<Sprite> list;
    char name[32];
    for (int i = 0; i < 20; ++i) {
        std::snprintf(name, sizeof name, "tux%02d", i);
        list.push_back({name, false, false});
    }
    for (int i = 0; i < 3; ++i) list.push_back({"alien" + std::to_string(i), true, false});
    for (int i = 0; i < 7; ++i) {
        std::snprintf(name, sizeof name, "explonave%02d", i);
        list.push_back({name, false, false});
    }
    for (int i = 0; i < 10; ++i) {
        std::snprintf(name, sizeof name, "explosion%02d", i);
        list.push_back({name, true, false});
    }
    list.push_back({"Laser", false, true});
    list.push_back({"LaserMalos", true, true});
    return list;
}

// Draws a picture over a screen rectangle the way a textured quad does.
void drawQuad(Canvas& screen, const Picture& picture, double x0, double y0, double x1, double y1,
              double s0, double t0, double s1, double t1) {
    if (!picture.present) return;
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min<double>(screen.height(), y1); ++y) {
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min<double>(screen.width(), x1); ++x) {
            double s = s0 + (s1 - s0) * (x + 0.5 - x0) / (x1 - x0);
            double t = t0 + (t1 - t0) * (y + 0.5 - y0) / (y1 - y0);
            set(screen, x, y, picture.sample(s, t));
        }
    }
}

// The two passes of a masked sprite: mask multiplied, then picture added.
void drawMasked(Canvas& screen, const Picture& mask, const Picture& picture, double ax, double ay,
                double side, bool turned) {
    if (!mask.present || !picture.present) return;
    double x0 = turned ? ax - side : ax, y0 = turned ? ay - side : ay;
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min<double>(screen.height(), y0 + side); ++y) {
        for (int x = std::max(0, static_cast<int>(x0)); x < std::min<double>(screen.width(), x0 + side); ++x) {
            double s = (x + 0.5 - x0) / side, t = (y + 0.5 - y0) / side;
            if (turned) {
                s = 1.0 - s;
                t = 1.0 - t;
            }
            Rgb m = mask.sample(s, t), p = picture.sample(s, t), d = get(screen, x, y);
            set(screen, x, y, Rgb{d.r * m.r, d.g * m.g, d.b * m.b} + p);
        }
    }
}

void writeScene(const std::string& dir, const std::string& path) {
    Canvas screen(800, 600);
    auto pic = [&](const std::string& name) { return load(dir + "/Zelvorantes/" + name + ".BMP"); };
    auto msk = [&](const std::string& name) { return load(dir + "/Mascaras/M" + name + ".BMP"); };
    drawQuad(screen, pic("Fondo"), 0, 0, 900, 600, 0, 0.35, 1, 1);
    Picture aliens[3] = {pic("alien0"), pic("alien1"), pic("alien2")};
    Picture alienMasks[3] = {msk("alien0"), msk("alien1"), msk("alien2")};
    Picture blast = pic("explosion04"), blastMask = msk("explosion04");
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 6; ++col) {
            double x = 180 + col * 80, y = 560 - row * 80;
            if (row == 1 && col == 3)
                drawMasked(screen, blastMask, blast, x, y, 100, true);
            else
                drawMasked(screen, alienMasks[row], aliens[row], x, y, 100, true);
        }
    }
    drawMasked(screen, msk("tux06"), pic("tux06"), 330, 0, 100, false);
    drawMasked(screen, msk("explonave02"), pic("explonave02"), 620, 0, 100, false);
    Picture laser = pic("Laser"), laserMask = msk("Laser");
    for (double y : {120.0, 260.0}) drawMasked(screen, laserMask, laser, 355, y, 25, false);
    Picture plasma = pic("LaserMalos"), plasmaMask = msk("LaserMalos");
    for (double y : {230.0, 330.0}) drawMasked(screen, plasmaMask, plasma, y * 1.4, y, 25, true);
    art::writeBmp(path, art::pictureOf(screen, false));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: trovenza-contact-sheet DATA_DIR SHEET.BMP [SCENE.BMP]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<Sprite> list = sprites();
    const int tile = 128, gap = 10, labelHeight = 22, perRow = 10;
    const int cellW = tile + gap, cellH = 3 * tile + labelHeight + gap;
    const int rows = (static_cast<int>(list.size()) + perRow - 1) / perRow;
    const int screensH = 300 + labelHeight + gap;
    Canvas sheet(perRow * cellW + gap, rows * cellH + screensH + gap);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) set(sheet, x, y, art::hex(0x202028));

    for (size_t i = 0; i < list.size(); ++i) {
        const Sprite& s = list[i];
        int left = gap + static_cast<int>(i % perRow) * cellW;
        int top = sheet.height() - gap - static_cast<int>(i / perRow) * cellH;
        Picture picture = load(dir + "/Zelvorantes/" + s.name + ".BMP");
        Picture mask = load(dir + "/Mascaras/M" + s.name + ".BMP");
        label(sheet, s.name, left, top - 14, 12);
        int y = top - labelHeight - tile;
        drawTile(sheet, left, y, tile, picture, &mask, s.turned);
        drawTile(sheet, left, y - tile, tile, picture, nullptr, false);
        drawTile(sheet, left, y - 2 * tile, tile, mask, nullptr, false);
    }

    const char* screens[3] = {"Fondo", "Presentacion", "GameOver"};
    for (int i = 0; i < 3; ++i) {
        Picture picture = load(dir + "/Zelvorantes/" + screens[i] + ".BMP");
        int left = gap + i * (400 + gap);
        label(sheet, screens[i], left, 300 + gap + 6, 12);
        if (!picture.present) continue;
        Canvas shown(400, 300);
        if (i == 0)
            drawQuad(shown, picture, 0, 0, 450, 300, 0, 0.35, 1, 1);
        else
            drawQuad(shown, picture, 0, 0, 400, 300, 0, 0, 1, 1);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) set(sheet, left + x, gap + y, get(shown, x, y));
    }
    if (!art::writeBmp(argv[2], art::pictureOf(sheet, false))) {
        std::fprintf(stderr, "contact sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc == 4) writeScene(dir, argv[3]);
    return 0;
}
