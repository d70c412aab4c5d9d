// SPDX-License-Identifier: GPL-3.0-or-later
// The penguin: black back, white belly and face, orange beak and feet. It stands in the
// player's hit box (x 20..60, y 30..90 of its square) and leans into its movement like a
// skier: the body tips about its middle, the feet swing out the other way and, at a hard
// lean, kick up snow.
#include "art.h"

namespace art {

namespace {

const Rgb BACK = hex(0x10131c);
const Rgb RIM = hex(0x5d7aa8);
const Rgb BELLY = hex(0xf6f9ff);
const Rgb BELLY_SHADE = hex(0xaebbd4);
const Rgb BEAK_TOP = hex(0xffc63a);
const Rgb BEAK_BOTTOM = hex(0xf07800);
const Rgb FEET = hex(0xff9a1c);
const Rgb FEET_DARK = hex(0x9a4000);
const Rgb INK = hex(0x07080c);

// Where the body tips about, and how far a full lean goes.
const Vec2 PIVOT{40, 50};
constexpr double FULL_LEAN = 26.0;

// A shape painted dark at its centre and lit along its edge, brightest towards `light`.
template <class Shape>
void paintLitBlack(Painter& p, const Shape& shape, Vec2 light) {
    p.fill(shape, [&](Vec2 q) {
        double edge = smoothstep(-3.5, 0.0, shape(q));
        Vec2 d = q - light;
        double towards = clamp01(1.0 - length(d) / 60.0);
        return Rgba{mixRgb(BACK, RIM, edge * (0.25 + 0.75 * towards)), 1.0};
    });
}

template <class Shape>
void paintWhite(Painter& p, const Shape& shape, double depth) {
    p.fill(shape, [&](Vec2 q) {
        double inside = smoothstep(0.0, -depth, shape(q));
        return Rgba{mixRgb(BELLY_SHADE, BELLY, inside), 1.0};
    });
}

void drawFoot(Painter& p, Vec2 c, double turn) {
    Ellipse foot{c, 7.6, 3.4, turn};
    p.fill(grown(foot, 0.9), FEET_DARK);
    p.fill(foot, [&](Vec2 q) {
        double top = clamp01((q.y - c.y + 3.4) / 6.8);
        return Rgba{mixRgb(FEET_DARK, FEET, 0.35 + 0.65 * top), 1.0};
    });
    // Two toe creases.
    for (double dx : {-2.6, 2.6}) {
        Vec2 a = c + rotated({dx, -3.0}, turn), b = c + rotated({dx * 0.8, -0.8}, turn);
        p.fill(Capsule(a, b, 0.45), FEET_DARK);
    }
}

}  // namespace

double penguinLean(int frame) {
    // The middle of each frame's band of the player's tilt: frames 10 down to 0 lean
    // further and further left, 12 to 19 right, 11 stands upright.
    static const double TILT[PENGUIN_FRAMES] = {-78,  -72.5, -67.5, -62.5, -57.5, -50, -40,
                                                -32.5, -27.5, -22.5, -17.5, 0,     17.5, 22.5,
                                                27.5, 32.5,  40,    47.5,  52.5,  65};
    return -TILT[frame] / 78.0 * FULL_LEAN;
}

void drawPenguin(Painter& painter, double lean) {
    const double side = lean / FULL_LEAN;  // 1 at a full left lean, -1 at a full right one
    const Affine tip = Affine::translate(-PIVOT.x, -PIVOT.y)
                           .then(Affine::rotate(lean))
                           .then(Affine::translate(PIVOT.x, PIVOT.y));
    Painter body = painter.within(tip);

    // Its shadow on the ice, under wherever the feet have swung.
    Vec2 feet = tip.apply({40, 25});
    painter.fill(Ellipse{{feet.x, 21.5}, 19, 3.2}, [](Vec2) { return Rgba{hex(0x000814), 0.35}; });

    // Snow kicked up behind the feet at a hard lean (to the right when leaning left).
    if (std::fabs(side) > 0.45) {
        Random rnd(static_cast<uint32_t>(std::fabs(lean) * 100));
        double amount = (std::fabs(side) - 0.45) / 0.55;
        int count = 4 + static_cast<int>(amount * 10);
        double away = side > 0 ? 1.0 : -1.0;
        for (int i = 0; i < count; ++i) {
            double u = rnd.uniform();
            Vec2 at{feet.x + away * (10 + u * 22), 23 + u * 16 * rnd.uniform() + rnd.range(0, 4)};
            painter.fill(Circle{at, rnd.range(0.9, 2.2) * (1.2 - u * 0.5)},
                         [&](Vec2) { return Rgba{hex(0xe8f4ff), 0.9 - 0.5 * u}; });
        }
    }

    // Flippers behind the body: the one on the outside of the lean lifts for balance.
    double leftLift = std::max(0.0, -side) * 40.0, rightLift = std::max(0.0, side) * 40.0;
    Ellipse leftFlipper{{22.5, 53}, 4.8, 15, -24 - leftLift};
    Ellipse rightFlipper{{57.5, 53}, 4.8, 15, 24 + rightLift};
    paintLitBlack(body, leftFlipper, {10, 70});
    paintLitBlack(body, rightFlipper, {10, 70});

    // The black egg of the body with its head.
    auto silhouette = blend(Ellipse{{40, 46.5}, 20, 24.5}, Circle{{40, 76.5}, 13.5}, 7.0);
    paintLitBlack(body, silhouette, {18, 84});

    // White belly, and the white face with its two rounded brows.
    paintWhite(body, Ellipse{{40, 43.5}, 14.5, 19.5}, 9.0);
    auto face = blend(blend(Circle{{35.2, 76.8}, 6.4}, Circle{{44.8, 76.8}, 6.4}, 2.0),
                      Ellipse{{40, 70.5}, 8.6, 5.2}, 3.0);
    paintWhite(body, face, 4.0);

    // Cheeks.
    for (double x : {31.2, 48.8})
        body.fill(Circle{{x, 71.2}, 2.2}, [](Vec2) { return Rgba{hex(0xff8aa0), 0.55}; });

    // Eyes, looking the way it is going.
    double look = -side * 1.2;
    for (double x : {36.0, 44.0}) {
        body.fill(Ellipse{{x + look, 77.2}, 2.5, 3.4}, INK);
        body.fill(Circle{{x + look + 0.8, 78.6}, 0.95}, hex(0xffffff));
    }

    // Beak: a darker outline, the upper half lit from above, the lower half in shadow.
    Ellipse upper{{40 + look * 0.5, 71.4}, 5.6, 2.5};
    Ellipse lower{{40 + look * 0.5, 69.4}, 3.9, 1.8};
    body.fill(grown(unite(upper, lower), 0.7), hex(0x5a2400));
    body.fill(lower, BEAK_BOTTOM);
    body.fill(upper, [&](Vec2 q) {
        double t = clamp01((q.y - 69.0) / 5.0);
        return Rgba{mixRgb(BEAK_BOTTOM, BEAK_TOP, t), 1.0};
    });

    // Feet in front, turned a little out.
    drawFoot(body, {32.5, 25.8}, 8);
    drawFoot(body, {47.5, 25.8}, -8);
}

Canvas penguinSprite(int frame) {
    Canvas canvas(SPRITE_PIXELS, SPRITE_PIXELS);
    Painter painter = uprightSpritePainter(canvas, 100.0);
    drawPenguin(painter, penguinLean(frame));
    clearBorder(canvas, 2);
    return canvas;
}

}  // namespace art
