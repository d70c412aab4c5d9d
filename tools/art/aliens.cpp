// SPDX-License-Identifier: GPL-3.0-or-later
// The three alien types, in the turned square (anchor at the upper-right corner, x and y
// in -100..0), each filling its own hit box:
//   type 0, a wide green crab with three eyes on stalks, two claws  x -80..-10, y -80..-30
//   type 1, a violet squid with one great eye and curling arms    x -60..-10, y -90..-30
//   type 2, the tall one: a big-headed walker in a long red robe   x -60..-10, y -100..-30
#include "art.h"

namespace art {

namespace {

struct Palette {
    Rgb light, mid, dark, ink;
};

const Palette CRAB{hex(0xb6ff6a), hex(0x4cc83a), hex(0x1c6a24), hex(0x0a2a10)};
const Palette SQUID{hex(0xf3a0ff), hex(0xb448e6), hex(0x5a1a8c), hex(0x240838)};
const Palette WALKER{hex(0xffe9a0), hex(0xf2a72c), hex(0x9a4e0c), hex(0x3a1a04)};

// A rounded body lit from above: light at the top, dark at the bottom, a dark rim.
template <class Shape>
void paintBody(Painter& p, const Shape& shape, const Palette& c, double top, double bottom) {
    p.fill(grown(shape, 1.1), c.ink);
    p.fill(shape, [&](Vec2 q) {
        double t = clamp01((q.y - bottom) / (top - bottom));
        Rgb base = t > 0.5 ? mixRgb(c.mid, c.light, (t - 0.5) * 2.0) : mixRgb(c.dark, c.mid, t * 2.0);
        double rim = smoothstep(-2.5, 0.0, shape(q));
        return Rgba{mixRgb(base, c.dark, rim * 0.6), 1.0};
    });
}

// A glossy eyeball looking down at the penguin.
void paintEye(Painter& p, Vec2 c, double r, Rgb iris, double lookDown) {
    p.fill(Circle{c, r + 0.9}, hex(0x101010));
    p.fill(Circle{c, r}, [&](Vec2 q) {
        double shade = clamp01((q.y - c.y + r) / (2 * r));
        return Rgba{mixRgb(hex(0xc8d0d8), hex(0xffffff), shade), 1.0};
    });
    Vec2 pupil = c + Vec2{0, -lookDown * r * 0.35};
    p.fill(Circle{pupil, r * 0.58}, iris);
    p.fill(Circle{pupil, r * 0.3}, hex(0x05050a));
    p.fill(Circle{c + Vec2{r * 0.3, r * 0.38}, r * 0.22}, hex(0xffffff));
}

void drawCrab(Painter& p) {
    const Palette& c = CRAB;
    // Claws on bent arms, reaching down and out at the sides.
    for (double s : {-1.0, 1.0}) {
        double cx = -45 + s * 25;
        Polyline arm{{{-45 + s * 18, -56}, {cx + s * 5, -60}, {cx + s * 6, -68}}, 3.2};
        p.fill(grown(arm, 1.0), c.ink);
        p.fill(arm, c.dark);
        Vec2 hinge{cx + s * 6, -69};
        Capsule outer(hinge, hinge + Vec2{s * 4.0, -9.5}, 3.6, 1.2);
        Capsule inner(hinge, hinge + Vec2{-s * 3.5, -9.0}, 3.0, 1.0);
        for (const Capsule& pincer : {outer, inner}) {
            p.fill(grown(pincer, 1.0), c.ink);
            paintBody(p, pincer, c, -66, -79);
        }
    }
    // Little legs under the shell.
    for (double x : {-58.0, -50.0, -40.0, -32.0}) {
        Capsule leg({x, -62}, {x + (x < -45 ? -3.0 : 3.0), -75}, 2.0, 1.3);
        p.fill(grown(leg, 0.9), c.ink);
        p.fill(leg, c.dark);
    }
    // Three eyes on stalks, the middle one tallest.
    const Vec2 eyes[3] = {{-59, -38.5}, {-45, -35}, {-31, -38.5}};
    for (Vec2 eye : eyes) {
        Capsule stalk({-45 + (eye.x + 45) * 0.55, -46}, eye, 2.3, 1.5);
        p.fill(grown(stalk, 0.9), c.ink);
        p.fill(stalk, c.mid);
    }
    // The wide shell, with a paler band of spots across it.
    Ellipse shell{{-45, -53}, 31, 13.5};
    paintBody(p, shell, c, -40, -66);
    for (double x : {-64.0, -52.0, -38.0, -26.0})
        p.fill(Ellipse{{x, -47.5 + (x == -52.0 || x == -38.0 ? 1.5 : 0)}, 3.2, 2.0}, c.light);
    // A grin of teeth along the lower edge.
    Ellipse mouth{{-45, -58.5}, 13, 4.2};
    p.fill(mouth, c.ink);
    for (int i = 0; i < 6; ++i) {
        double x = -55.5 + i * 4.2;
        p.fill(Polygon{{{x - 1.6, -55.2}, {x + 1.6, -55.2}, {x, -58.6}}}, hex(0xf4ffe8));
    }
    // Eyes on the stalks.
    for (Vec2 eye : eyes) paintEye(p, eye, eye.x == -45 ? 4.8 : 4.2, hex(0xff3b30), 1.0);
}

void drawSquid(Painter& p) {
    const Palette& c = SQUID;
    // Five arms curling down, drawn first so the mantle overlaps their roots.
    for (int i = 0; i < 5; ++i) {
        double x0 = -50 + i * 7.5;
        double sway = (i - 2) * 2.2;
        std::vector<Vec2> points;
        for (int k = 0; k <= 10; ++k) {
            double t = k / 10.0;
            double wiggle = dsin(t * 5.5 + i * 1.7) * 3.0 * t;
            points.push_back({x0 + sway * t * 2.0 + wiggle, -58 - t * 29});
        }
        for (size_t k = 1; k < points.size(); ++k) {
            double t0 = (k - 1) / 10.0, t1 = k / 10.0;
            Capsule piece(points[k - 1], points[k], 3.6 - 2.6 * t0, 3.6 - 2.6 * t1);
            p.fill(grown(piece, 1.0), c.ink);
        }
        for (size_t k = 1; k < points.size(); ++k) {
            double t0 = (k - 1) / 10.0, t1 = k / 10.0;
            Capsule piece(points[k - 1], points[k], 3.6 - 2.6 * t0, 3.6 - 2.6 * t1);
            paintBody(p, piece, c, -58, -88);
        }
    }
    // Mantle: a dome with a rounded fringe.
    auto mantle = blend(Ellipse{{-35, -45}, 24, 15}, Ellipse{{-35, -59}, 22, 6}, 4.0);
    paintBody(p, mantle, c, -30, -64);
    for (int i = 0; i < 7; ++i)
        p.fill(Circle{{-53 + i * 6.0, -62.5}, 2.4}, c.dark);
    // Freckles on the dome.
    for (Vec2 spot : {Vec2{-47, -38}, Vec2{-22, -40}, Vec2{-51, -48}, Vec2{-19, -49}, Vec2{-28, -35}})
        p.fill(Circle{spot, 1.9}, c.light);
    // The one great eye, with an angry brow.
    paintEye(p, {-35, -49}, 8.0, hex(0xffd21a), 1.0);
    p.fill(Polygon{{{-45, -38.5}, {-25, -38.5}, {-35, -43.5}}}, c.ink);
}

void drawWalker(Painter& p) {
    const Palette& c = WALKER;
    const Palette robe{hex(0xff7a5a), hex(0xc8322a), hex(0x6a1018), hex(0x2a0408)};
    // Stout legs and big feet under the robe.
    for (double s : {-1.0, 1.0}) {
        Capsule leg({-35 + s * 8, -84}, {-35 + s * 10, -95}, 3.6, 3.0);
        p.fill(grown(leg, 1.0), c.ink);
        paintBody(p, leg, c, -84, -97);
        Ellipse foot{{-35 + s * 12, -97}, 6.0, 2.2};
        p.fill(grown(foot, 0.9), c.ink);
        p.fill(foot, c.dark);
    }
    // A long robe flaring to the hem, with a golden trim and a glowing gem.
    Polygon gown{{{-49, -55}, {-21, -55}, {-13.5, -90}, {-56.5, -90}}};
    auto gownShape = grown(gown, 2.0);
    paintBody(p, gownShape, robe, -55, -92);
    p.fill(Capsule({-56, -89}, {-14, -89}, 2.2), c.mid);
    p.fill(Polygon{{{-37, -58}, {-33, -58}, {-31, -90}, {-39, -90}}}, robe.dark);
    p.glow({-35, -66}, 8.0, hex(0x6affd0), 0.55);
    p.fill(Polygon{{{-35, -61.5}, {-31, -66}, {-35, -70.5}, {-39, -66}}}, hex(0x2affc0));
    p.fill(Circle{{-34, -64.5}, 0.9}, hex(0xe0fff8));
    // Arms hanging from the shoulders, three-fingered hands.
    for (double s : {-1.0, 1.0}) {
        Polyline arm{{{-35 + s * 14, -58}, {-35 + s * 21, -68}, {-35 + s * 22, -78}}, 3.0};
        p.fill(grown(arm, 1.0), robe.ink);
        p.fill(arm, robe.mid);
        p.fill(Circle{{-35 + s * 22, -80}, 3.2}, c.mid);
    }
    // Antennae with glowing tips.
    for (double s : {-1.0, 1.0}) {
        Polyline antenna{{{-35 + s * 7, -33}, {-35 + s * 12, -29}, {-35 + s * 17, -30.5}}, 1.3};
        p.fill(grown(antenna, 0.8), c.ink);
        p.fill(antenna, c.dark);
        p.glow({-35 + s * 17, -30.5}, 5.0, hex(0xff6a3a), 0.5);
        p.fill(Circle{{-35 + s * 17, -30.5}, 2.2}, hex(0xff5030));
        p.fill(Circle{{-35 + s * 17.4, -29.9}, 0.8}, hex(0xffe0c0));
    }
    // The big head, wide at the brow and narrow at the chin.
    auto head = blend(Ellipse{{-35, -43.5}, 21, 12.5}, Ellipse{{-35, -55}, 9, 6}, 6.0);
    paintBody(p, head, c, -31, -61);
    // Great slanted black eyes with a cold shine.
    for (double s : {-1.0, 1.0}) {
        Ellipse eye{{-35 + s * 9.5, -46}, 7.4, 4.0, s * 26};
        p.fill(eye, hex(0x07060a));
        p.fill(Ellipse{{-35 + s * 9.5 + 1.8, -44.4}, 2.0, 1.1, s * 26}, hex(0x9fe8ff));
    }
    p.fill(Capsule({-37.5, -57}, {-32.5, -57}, 0.8), c.ink);
}

}  // namespace

void drawAlien(Painter& painter, int kind) {
    switch (kind) {
        case 0: drawCrab(painter); break;
        case 1: drawSquid(painter); break;
        default: drawWalker(painter); break;
    }
}

Canvas alienSprite(int kind) {
    Canvas canvas(SPRITE_PIXELS, SPRITE_PIXELS);
    Painter painter = turnedSpritePainter(canvas, 100.0);
    drawAlien(painter, kind);
    clearBorder(canvas, 2);
    return canvas;
}

}  // namespace art
