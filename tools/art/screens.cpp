// SPDX-License-Identifier: GPL-3.0-or-later
// The full-screen pictures, composed in screen units (800 x 600, y up) and stretched into
// 1024 x 1024 textures, as the game stretches them back over the screen.
//
// The background is drawn from t = 0.35 to 1 over a quad 900 units wide of which 800
// show: only its top 65% and left 8/9 are ever seen, so the scene is laid out in screen
// units over that part and simply carried on below and to the right.
#include "art.h"
#include "stroke_font.h"

namespace art {

namespace {

struct HalfPlane {
    Vec2 normal;  // points outside
    double offset;
    double operator()(Vec2 p) const { return dot(p, normal) - offset; }
    Box bounds() const { return {-1e6, -1e6, 1e6, 1e6}; }
};

Painter screenPainter(Canvas& canvas) {
    return Painter(canvas, Affine::scaling(canvas.width() / 800.0, canvas.height() / 600.0));
}

// The sky from the horizon to the top, with a faint nebula and a ribbon of aurora.
void drawSky(Painter& s, double dim) {
    s.field({-20, -420, 920, 620}, [=](Vec2 q) {
        double up = clamp01((q.y - 90) / 510);
        Rgb sky = mixRgb(hex(0x13284e), hex(0x03040c), std::sqrt(up));
        double cloud = fbm({q.x / 170, q.y / 130}, 5, 5);
        double wisp = smoothstep(0.5, 0.8, cloud) * (0.5 + 0.5 * up);
        sky = sky + mixRgb(hex(0x2a1040), hex(0x0c2c58), fbm({q.x / 90, q.y / 90}, 9, 3)) * (wisp * 0.9);
        // Aurora: a wavering band of green-blue light, combed into vertical rays.
        double band = 400 + 45 * dsin(q.x / 140) + 60 * (fbm({q.x / 220, 0.5}, 12, 3) - 0.5);
        double dy = (q.y - band) / 55;
        double curtain = dexp(-dy * dy) * (0.45 + 0.55 * valueNoise({q.x / 7, 0.3}, 14));
        curtain *= smoothstep(-1.2, 0.4, dy) * 0.32;
        sky = sky + mixRgb(hex(0x20ffb0), hex(0x4080ff), clamp01(dy * 0.5 + 0.5)) * curtain;
        return Rgba{sky * dim, 1.0};
    });
}

void drawStars(Painter& s, double dim) {
    Random rnd(7);
    for (int i = 0; i < 430; ++i) {
        Vec2 at{rnd.range(0, 900), rnd.range(110, 600)};
        double bright = rnd.uniform();
        bright = bright * bright * bright;
        double tint = rnd.uniform();
        Rgb colour = tint < 0.3 ? hex(0xbcd4ff) : (tint > 0.85 ? hex(0xffe2b0) : hex(0xffffff));
        double a = (0.35 + 0.65 * bright) * dim;
        s.fill(Circle{at, 0.55 + 1.0 * bright}, [&](Vec2) { return Rgba{colour, a}; });
        if (bright > 0.55) {
            s.glow(at, 7 * bright, colour, 0.35 * dim);
            for (Vec2 dir : {Vec2{1, 0}, Vec2{0, 1}})
                s.fill(Capsule(at - dir * (9 * bright), at + dir * (9 * bright), 0.35),
                       [&](Vec2) { return Rgba{colour, 0.45 * a}; });
        }
    }
}

// A ringed planet of radius r, lit from the upper left, and a small moon.
void drawPlanet(Painter& s, double dim, Vec2 c, double r, Vec2 m) {
    const double tilt = -16;
    const double k = r / 58;
    auto ring = minus(Ellipse{c, 118 * k, 22 * k, tilt}, Ellipse{c, 80 * k, 13 * k, tilt});
    Vec2 ringUp = rotated({0, 1}, tilt);
    auto ringColour = [=](Vec2 q) {
        Vec2 d = rotated(q - c, -tilt);
        double band = length({d.x / (118 * k), d.y / (22 * k)});
        double stripes = 0.6 + 0.4 * dsin(band * 60);
        return Rgba{mixRgb(hex(0x6a5a78), hex(0xe0c8b0), stripes) * dim, 0.75};
    };
    s.fill(within(ring, HalfPlane{ringUp * -1.0, dot(c, ringUp * -1.0)}), ringColour);

    Circle planet{c, r};
    s.fill(planet, [=](Vec2 q) {
        Vec2 d = (q - c) * (1.0 / r);
        double z = std::sqrt(std::max(0.0, 1.0 - dot(d, d)));
        double light = clamp01(-0.55 * d.x + 0.45 * d.y + 0.7 * z);
        double lat = d.y + 0.18 * d.x + 0.12 * (fbm({d.x * 3.2, d.y * 9.7}, 21, 3) - 0.5);
        double bands = 0.5 + 0.5 * dsin(lat * 13);
        Rgb surface = mixRgb(hex(0xc07a56), hex(0xf0d4a8), bands);
        surface = mixRgb(surface, hex(0x8a4a5a), smoothstep(0.6, 0.95, std::fabs(d.y)) * 0.6);
        Rgb lit = surface * (0.08 + 0.92 * light) + hex(0x4060a0) * (0.25 * (1 - z));
        return Rgba{lit * dim, 1.0};
    });
    s.fill(within(ring, HalfPlane{ringUp, dot(c, ringUp)}), ringColour);

    s.fill(Circle{m, 13}, [=](Vec2 q) {
        Vec2 d = (q - m) * (1.0 / 13);
        double z = std::sqrt(std::max(0.0, 1.0 - dot(d, d)));
        double light = clamp01(-0.7 * d.x + 0.3 * d.y + 0.4 * z);
        double crater = fbm({q.x / 4, q.y / 4}, 33, 3);
        Rgb surface = mixRgb(hex(0x8c96a8), hex(0xe8eef8), crater);
        return Rgba{surface * (0.06 + 0.94 * light) * dim, 1.0};
    });
}

// A ridge of mountains whose top is `height(x)`, filled by `paint`.
template <class Height, class Paint>
void ridge(Painter& s, Height height, Paint paint) {
    s.field({-20, -420, 920, 260}, [=](Vec2 q) {
        double top = height(q.x);
        double a = clamp01(top - q.y + 0.5);
        if (a <= 0) return Rgba{{}, 0.0};
        Rgba c = paint(q, top);
        c.a *= a;
        return c;
    });
}

}  // namespace

void drawSpace(Painter& s, double dim, Vec2 planet, double planetRadius, Vec2 moon) {
    drawSky(s, dim);
    drawStars(s, dim);
    drawPlanet(s, dim, planet, planetRadius, moon);
}

void drawIceField(Painter& s) {
    // Far peaks, blue in the haze, with snow catching the planet's light on their left.
    auto far = [](double x) {
        // Ridged noise: sharp crests where the noise crosses its middle.
        double crest = 0, amplitude = 1, scale = 1.0 / 150;
        for (int i = 0; i < 4; ++i) {
            double n = 1.0 - std::fabs(valueNoise({x * scale, 3.3 + i}, 41 + i) * 2.0 - 1.0);
            crest += n * n * amplitude;
            amplitude *= 0.45;
            scale *= 2.1;
        }
        return 100 + 62 * crest;
    };
    ridge(s, far, [far](Vec2 q, double top) {
        double slope = far(q.x + 2) - far(q.x - 2);
        double lit = smoothstep(-1.5, 1.5, slope);
        double snow = smoothstep(-22, -3, q.y - top) * (0.3 + 0.55 * lit) * smoothstep(125, 150, q.y);
        Rgb rock = mixRgb(hex(0x142448), hex(0x2e4a7c), clamp01((q.y - 70) / 110));
        return Rgba{mixRgb(rock, hex(0xa8c8f0), snow), 1.0};
    });
    // Near ice cliffs, paler.
    auto nearby = [](double x) { return 84 + 26 * fbm({x / 60, 8.1}, 43, 4); };
    ridge(s, nearby, [](Vec2 q, double top) {
        double depth = clamp01((top - q.y) / 30);
        double streak = valueNoise({q.x / 3.5, q.y / 40}, 44);
        Rgb ice = mixRgb(hex(0xcfe6ff), hex(0x5f8cc4), depth * 0.8 + streak * 0.25);
        return Rgba{ice, 1.0};
    });
    // The ice floor the penguin stands on: bright near the front, with drifts and cracks.
    s.field({-20, -420, 920, 64}, [](Vec2 q) {
        double a = clamp01(60 - q.y + 0.5);
        if (a <= 0) return Rgba{{}, 0.0};
        double near = clamp01(1.0 - q.y / 60);
        double drift = fbm({q.x / 40, q.y / 9}, 51, 4);
        Rgb ice = mixRgb(hex(0x86acd8), hex(0xe6f3ff), near * 0.7 + drift * 0.3);
        double line = smoothstep(56, 60, q.y);  // the far edge catches the light
        ice = mixRgb(ice, hex(0xffffff), line * 0.6);
        return Rgba{ice, a};
    });
    Random rnd(61);
    for (int i = 0; i < 9; ++i) {
        std::vector<Vec2> crack;
        Vec2 at{rnd.range(0, 900), rnd.range(4, 48)};
        for (int k = 0; k < 5; ++k) {
            crack.push_back(at);
            at = at + Vec2{rnd.range(6, 18), rnd.range(-2.5, 2.5)};
        }
        s.fill(Polyline{crack, 0.5}, [](Vec2) { return Rgba{hex(0x5a84b8), 0.6}; });
    }
}

Canvas backgroundPicture() {
    Canvas canvas(SCREEN_PIXELS, SCREEN_PIXELS);
    // Screen x 0..900 fills the texture's width; screen y 0..600 its upper 65%.
    const double sx = SCREEN_PIXELS / 900.0, sy = SCREEN_PIXELS * 0.65 / 600.0;
    Painter s(canvas, Affine::scaling(sx, sy).then(Affine::translate(0, SCREEN_PIXELS * 0.35)));
    drawSpace(s, 0.92, {655, 458}, 50, {168, 505});
    drawIceField(s);
    return canvas;
}

namespace {

// Big letters: a soft glow, a dark outline and a fill that runs from `top` to `bottom`.
void bannerText(Painter& s, const std::string& text, double centreX, double baseline,
                double capHeight, double pen, Rgb top, Rgb bottom, Rgb outline, Rgb glow) {
    double width = textWidth(text, capHeight, pen);
    TextLayout layout = layoutText(text, {centreX - width / 2, baseline}, capHeight, pen, 0.12);
    paintText(s, layout, [&](Vec2) { return Rgba{glow, 0.16}; }, pen * 2.2);
    paintText(s, layout, [&](Vec2) { return Rgba{glow, 0.22}; }, pen * 1.2);
    TextLayout shadow = layoutText(text, {centreX - width / 2 + pen * 0.5, baseline - pen * 0.7},
                                   capHeight, pen, 0.12);
    paintText(s, shadow, [](Vec2) { return Rgba{hex(0x000000), 0.6}; }, pen * 0.6);
    paintText(s, layout, outline, pen * 0.5);
    paintText(s, layout, [&](Vec2 q) {
        double t = clamp01((q.y - baseline) / capHeight);
        // A bright horizon line a little above the middle, like light on ice.
        Rgb c = mixRgb(bottom, top, t);
        c = mixRgb(c, hex(0xffffff), dexp(-((t - 0.6) * 9) * ((t - 0.6) * 9)) * 0.55);
        return Rgba{c, 1.0};
    });
}

}  // namespace

Canvas titlePicture() {
    Canvas canvas(SCREEN_PIXELS, SCREEN_PIXELS);
    Painter s = screenPainter(canvas);
    drawSpace(s, 0.85, {660, 235}, 40, {130, 250});
    drawIceField(s);

    // The three aliens along the top, coming down on the ice.
    const Vec2 anchors[ALIEN_KINDS] = {{258, 600}, {476, 610}, {690, 612}};
    for (int kind = 0; kind < ALIEN_KINDS; ++kind) {
        Painter a = s.within(Affine::scaling(1.6, 1.6).then(Affine::translate(anchors[kind].x, anchors[kind].y)));
        drawAlien(a, kind);
    }
    // Plasma on its way down.
    for (Vec2 at : {Vec2{200, 470}, Vec2{606, 452}}) {
        Painter drop = s.within(Affine::scaling(1.8, 1.8).then(Affine::translate(at.x, at.y)));
        drawEnemyLaser(drop);
    }

    bannerText(s, "TROVENZA", 400, 296, 84, 7, hex(0xe8fbff), hex(0x2a7ad8), hex(0x06142c),
               hex(0x58c8ff));

    // The penguin on the ice, firing upward.
    Painter bolt = s.within(Affine::scaling(2.4, 2.4).then(Affine::translate(400, 212)));
    drawLaser(bolt);
    Painter penguin = s.within(Affine::scaling(2.3, 2.3).then(Affine::translate(308, -26)));
    drawPenguin(penguin, 0.0);
    return canvas;
}

Canvas gameOverPicture() {
    Canvas canvas(SCREEN_PIXELS, SCREEN_PIXELS);
    Painter s = screenPainter(canvas);
    drawSpace(s, 0.45, {655, 458}, 50, {168, 505});
    // A red haze over everything, strongest at the middle.
    s.field({0, 0, 800, 600}, [](Vec2 q) {
        double d = length({(q.x - 400) / 420, (q.y - 300) / 330});
        return Rgba{hex(0x3a0408), clamp01(0.75 - 0.45 * d)};
    });
    // The penguin's feathers, drifting down.
    Random rnd(99);
    for (int i = 0; i < 22; ++i) {
        Vec2 at{rnd.range(40, 760), rnd.range(30, 570)};
        if (at.y > 170 && at.y < 420 && at.x > 120 && at.x < 680) at.y += at.y > 300 ? 140 : -150;
        drawFeather(s, at, rnd.range(12, 20), rnd.range(0, 360), i % 3 != 0, rnd.range(0.35, 0.75));
    }
    bannerText(s, "GAME OVER", 400, 290, 74, 7, hex(0xffe08a), hex(0xd81808), hex(0x200204),
               hex(0xff3a1a));
    double width = textWidth("Pulsa V para continuar", 30, 2.6);
    TextLayout hint = layoutText("Pulsa V para continuar", {400 - width / 2, 200}, 30, 2.6);
    paintText(s, hint, [](Vec2) { return Rgba{hex(0x000000), 0.6}; }, 2.5);
    paintText(s, hint, hex(0xe6f0ff));
    return canvas;
}

}  // namespace art
