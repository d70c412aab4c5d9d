// SPDX-License-Identifier: GPL-3.0-or-later
// Explosions. An alien bursts in ten quick frames (50 ms each): a white flash, a fireball
// that swells with sparks flying out, then smoke that drifts and thins. The penguin goes
// in seven slow frames (200 ms each): a bigger blast that throws its feathers about.
#include "art.h"

namespace art {

namespace {

// Fire colour by heat, from dark red embers to a white-hot core.
Rgb fireColour(double heat) {
    static const Rgb STOPS[] = {hex(0x3a0a04), hex(0x9a1c04), hex(0xe84a08), hex(0xff9a1e),
                                hex(0xffe070), hex(0xffffff)};
    double x = clamp01(heat) * 5.0;
    int i = std::min(4, static_cast<int>(x));
    return mixRgb(STOPS[i], STOPS[i + 1], x - i);
}

// A ragged ball of fire and smoke around `c`. `radius` is its size; `heat` from 0 (all
// smoke) to 1 (all fire); `fade` scales its opacity; `seed` picks its shape.
void fireball(Painter& p, Vec2 c, double radius, double heat, double fade, uint32_t seed) {
    double reach = radius * 1.35;
    p.field({c.x - reach, c.y - reach, c.x + reach, c.y + reach}, [=](Vec2 q) {
        Vec2 d = q - c;
        double r = length(d) / radius;
        double turbulence = fbm(q * (3.2 / radius) + Vec2{seed * 7.0, 0.0}, seed, 4);
        double edge = r - 0.55 * (turbulence - 0.5) * 1.6;
        double body = smoothstep(1.0, 0.72, edge);
        if (body <= 0.0) return Rgba{{}, 0.0};
        double core = clamp01(1.0 - edge);
        double t = heat * (0.35 + 0.9 * core) + (turbulence - 0.5) * 0.35;
        Rgb fire = fireColour(t);
        double smokiness = clamp01(1.0 - heat * 1.6 - core * heat);
        Rgb smoke = mixRgb(hex(0x2a2624), hex(0x77706a), turbulence);
        Rgb colour = mixRgb(fire, smoke, smokiness);
        double alpha = body * fade * mix(1.0, 0.75 * turbulence + 0.25, smokiness);
        return Rgba{colour, alpha};
    });
}

// Bright streaks flying out from the centre.
void sparks(Painter& p, Vec2 c, double travel, double length_, double fade, int count, uint32_t seed) {
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        double angle = rnd.range(0, 360);
        double speed = rnd.range(0.6, 1.0);
        Vec2 dir = rotated({1, 0}, angle);
        Vec2 head = c + dir * (travel * speed);
        Vec2 tail = c + dir * std::max(0.0, travel * speed - length_);
        double bright = fade * rnd.range(0.7, 1.0);
        p.fill(Capsule(tail, head, 0.35, 1.1), [&](Vec2) { return Rgba{hex(0xffb040), bright}; });
        p.fill(Circle{head, 0.8}, [&](Vec2) { return Rgba{hex(0xfffbe0), bright}; });
    }
}

// A star of light rays for the first instant of a blast.
void flash(Painter& p, Vec2 c, double radius, int rays, double twist) {
    p.glow(c, radius * 1.6, hex(0xffe8a0), 0.8);
    for (int i = 0; i < rays; ++i) {
        Vec2 dir = rotated({1, 0}, twist + i * 360.0 / rays);
        double reach = radius * (i % 2 ? 0.75 : 1.25);
        p.fill(Capsule(c, c + dir * reach, radius * 0.16, 0.3),
               [](Vec2) { return Rgba{hex(0xfff6d0), 0.9}; });
    }
    p.fill(Circle{c, radius * 0.42}, hex(0xffffff));
}

}  // namespace

// A feather: a vane rounded at the top and narrowing to the quill, which sticks out below.
void drawFeather(Painter& p, Vec2 c, double size, double angle, bool white, double fade) {
    Rgb vane = white ? hex(0xf2f6ff) : hex(0x1a1e2a);
    Rgb edge = white ? hex(0x8a96b0) : hex(0x7080a8);
    Rgb quill = white ? hex(0xa0acc4) : hex(0x6a7a98);
    Vec2 dir = rotated({1, 0}, angle);
    Vec2 side = rotated(dir, 90);
    // A long vane, a little bent, widest two thirds of the way up.
    auto vaneShape = blend(Capsule(c + dir * (size * 0.95) + side * (size * 0.08), c + dir * (size * 0.2),
                                   size * 0.2, size * 0.3),
                           Capsule(c + dir * (size * 0.2), c - dir * (size * 0.75), size * 0.3, size * 0.08),
                           size * 0.1);
    p.fill(grown(vaneShape, size * 0.07), [&](Vec2) { return Rgba{edge, fade * 0.8}; });
    p.fill(vaneShape, [&](Vec2) { return Rgba{vane, fade}; });
    p.fill(Polyline{{c - dir * (size * 1.15), c + dir * (size * 0.2), c + dir * (size * 0.95) + side * (size * 0.08)},
                    size * 0.04 + 0.15},
           [&](Vec2) { return Rgba{quill, fade}; });
}

Canvas alienBlastSprite(int frame) {
    Canvas canvas(SPRITE_PIXELS, SPRITE_PIXELS);
    Painter p = turnedSpritePainter(canvas, 100.0);
    const Vec2 centre{-42, -57};
    const uint32_t seed = 31;
    const double t = frame / 9.0;

    switch (frame) {
        case 0:
            flash(p, centre, 20, 8, 10);
            break;
        case 1:
            fireball(p, centre, 14, 1.0, 1.0, seed);
            flash(p, centre, 16, 8, 32);
            break;
        default: {
            // Smoke rises as it spreads: the ball drifts upward and cools.
            double radius = 16 + 24 * smoothstep(0.0, 1.0, std::sqrt(t));
            double heat = clamp01(1.05 - t * 1.25);
            double fade = frame < 6 ? 1.0 : 1.0 - (frame - 5) * 0.15;
            Vec2 c = centre + Vec2{0, t * 8};
            if (frame <= 4) p.glow(c, radius * 1.5, hex(0xff8a20), 0.5 * (1.0 - t));
            fireball(p, c, radius, heat, fade, seed + frame / 3);
            if (frame <= 7)
                sparks(p, centre, 12 + 44 * t, 7, 1.0 - t * 1.1, 14, seed);
            break;
        }
    }
    clearBorder(canvas, 3);
    return canvas;
}

Canvas penguinBlastSprite(int frame) {
    Canvas canvas(SPRITE_PIXELS, SPRITE_PIXELS);
    Painter p = uprightSpritePainter(canvas, 100.0);
    const Vec2 centre{40, 52};
    const double t = frame / 6.0;

    // The shock ring goes first, under everything.
    if (frame <= 2) {
        double r = 20 + frame * 11;
        double a = 0.75 - frame * 0.22;
        p.fill(minus(Circle{centre, r}, Circle{centre, r - 3.5 + frame}),
               [&](Vec2) { return Rgba{hex(0xbfe8ff), a}; });
    }
    if (frame == 0) {
        fireball(p, centre, 18, 1.0, 1.0, 77);
        flash(p, centre, 30, 12, 5);
    } else {
        double radius = 24 + 20 * std::sqrt(t);
        double heat = clamp01(1.0 - t * 1.05);
        double fade = frame < 5 ? 1.0 : 1.0 - (frame - 4) * 0.32;
        Vec2 c = centre + Vec2{0, t * 6};
        if (frame <= 3) p.glow(c, radius * 1.4, hex(0xff7a1a), 0.5 * (1.0 - t));
        fireball(p, c + Vec2{-9, -4}, radius * 0.62, heat, fade, 80 + frame);
        fireball(p, c + Vec2{10, 3}, radius * 0.58, heat * 0.9, fade, 90 + frame);
        fireball(p, c, radius * 0.8, heat, fade, 70 + frame);
        if (frame <= 3) sparks(p, centre, 18 + 50 * t, 9, 1.0 - t, 18, 5);
    }

    // Feathers thrown out by the blast, slowing, then drifting down and turning.
    Random rnd(2024);
    for (int i = 0; i < 11; ++i) {
        double angle = rnd.range(0, 360);
        double speed = rnd.range(0.55, 1.0);
        double spin = rnd.range(-160, 160);
        bool white = i % 3 != 0;
        double size = rnd.range(4.5, 6.5);
        double flight = 36 * speed * (1.0 - (1.0 - t) * (1.0 - t));  // eases out
        Vec2 at = centre + rotated({1, 0}, angle) * flight + Vec2{0, -16 * t * t};
        at.x = std::min(std::max(at.x, 12.0), 88.0);
        at.y = std::min(std::max(at.y, 12.0), 88.0);
        double fade = frame == 0 ? 0.0 : (frame < 6 ? 1.0 : 0.75);
        if (fade > 0) drawFeather(p, at, size, angle + spin * t, white, fade);
    }
    clearBorder(canvas, 3);
    return canvas;
}

}  // namespace art
