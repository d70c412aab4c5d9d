// SPDX-License-Identifier: GPL-3.0-or-later
// The game's icon: the penguin standing on a disc of ice. The same picture is painted at
// every size the desktop asks for, and drawn once more as vector shapes for the SVG.
#include <cstdio>
#include <string>

#include "art.h"

namespace art {

namespace {

const Rgb RIM = hex(0x1d4a7a);
const Rgb ICE_TOP = hex(0xe4f5ff);
const Rgb ICE_BOTTOM = hex(0x78b2e2);

// The upright penguin stands in x 14..66, y 18..91 of its sprite square; the icon, 100
// units a side, shows that a little larger, centred.
constexpr double PENGUIN_SCALE = 1.15;
const Vec2 PENGUIN_MIDDLE{40, 54};

}  // namespace

Canvas iconCanvas(int pixels) {
    Canvas canvas(pixels, pixels);
    Painter icon(canvas, Affine::scaling(pixels / 100.0, pixels / 100.0));

    icon.fill(Circle{{50, 50}, 48}, RIM);
    icon.fill(Circle{{50, 50}, 45.5}, [](Vec2 q) {
        return Rgba{mixRgb(ICE_BOTTOM, ICE_TOP, clamp01((q.y - 8.0) / 84.0)), 1.0};
    });

    Painter penguin = icon.within(Affine::translate(-PENGUIN_MIDDLE.x, -PENGUIN_MIDDLE.y)
                                      .then(Affine::scaling(PENGUIN_SCALE, PENGUIN_SCALE))
                                      .then(Affine::translate(50, 50)));
    drawPenguin(penguin, penguinLean(PENGUIN_UPRIGHT_FRAME));
    return canvas;
}

// The same penguin in flat colours, in the sprite's own units: the group flips y so that
// the shapes keep the painter's coordinates and angles.
std::string iconSvg() {
    std::string svg;
    char line[256];
    auto add = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        svg += line;
    };
    auto ellipse = [&](double x, double y, double rx, double ry, double angle, const char* fill) {
        add("    <ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" transform=\"rotate(%g %g %g)\" fill=\"%s\"/>\n",
            x, y, rx, ry, angle, x, y, fill);
    };
    auto circle = [&](double x, double y, double r, const char* fill) {
        add("    <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>\n", x, y, r, fill);
    };

    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 100 100\">\n"
           "  <defs>\n"
           "    <linearGradient id=\"ice\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
           "      <stop offset=\"0\" stop-color=\"#e4f5ff\"/>\n"
           "      <stop offset=\"1\" stop-color=\"#78b2e2\"/>\n"
           "    </linearGradient>\n"
           "  </defs>\n"
           "  <circle cx=\"50\" cy=\"50\" r=\"48\" fill=\"#1d4a7a\"/>\n"
           "  <circle cx=\"50\" cy=\"50\" r=\"45.5\" fill=\"url(#ice)\"/>\n";
    add("  <g transform=\"translate(50 50) scale(%g %g) translate(%g %g)\">\n", PENGUIN_SCALE,
        -PENGUIN_SCALE, -PENGUIN_MIDDLE.x, -PENGUIN_MIDDLE.y);
    ellipse(40, 21.5, 19, 3.2, 0, "#000814\" fill-opacity=\"0.35");
    ellipse(22.5, 53, 4.8, 15, -24, "#10131c");
    ellipse(57.5, 53, 4.8, 15, 24, "#10131c");
    ellipse(40, 46.5, 20, 24.5, 0, "#10131c");
    circle(40, 76.5, 13.5, "#10131c");
    ellipse(40, 43.5, 14.5, 19.5, 0, "#f6f9ff");
    circle(35.2, 76.8, 6.4, "#f6f9ff");
    circle(44.8, 76.8, 6.4, "#f6f9ff");
    ellipse(40, 70.5, 8.6, 5.2, 0, "#f6f9ff");
    for (double x : {31.2, 48.8}) circle(x, 71.2, 2.2, "#ff8aa0\" fill-opacity=\"0.55");
    for (double x : {36.0, 44.0}) {
        ellipse(x, 77.2, 2.5, 3.4, 0, "#07080c");
        circle(x + 0.8, 78.6, 0.95, "#ffffff");
    }
    ellipse(40, 71.4, 6.3, 3.2, 0, "#5a2400");
    ellipse(40, 69.4, 3.9, 1.8, 0, "#f07800");
    ellipse(40, 71.4, 5.6, 2.5, 0, "#ffc63a");
    ellipse(32.5, 25.8, 7.6, 3.4, 8, "#ff9a1c");
    ellipse(47.5, 25.8, 7.6, 3.4, -8, "#ff9a1c");
    svg += "  </g>\n</svg>\n";
    return svg;
}

}  // namespace art
