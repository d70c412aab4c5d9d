// SPDX-License-Identifier: GPL-3.0-or-later
// The shots, in their 25 x 25 squares. The penguin's bolt is a bright cyan beam with a
// white core inside its box (x 10..17, y 10..24); the aliens' plasma is a red drop with a
// yellow heart, falling head first, inside its box (x -17..-7, y -22..-4, turned).
#include "art.h"

namespace art {

void drawLaser(Painter& p) {
    const Vec2 bottom{13.5, 11.6}, top{13.5, 22.4};
    // A fading trail below the bolt, so that it reads as moving up.
    p.fill(Capsule({13.5, 2.5}, bottom, 0.5, 2.4), [](Vec2 q) {
        return Rgba{hex(0x1aa8ff), 0.5 * clamp01((q.y - 2.0) / 10.0)};
    });
    p.fill(Capsule(bottom, top, 3.8), [](Vec2) { return Rgba{hex(0x1aa8ff), 0.55}; });
    p.fill(Capsule(bottom, top, 2.6), [&](Vec2 q) {
        double t = clamp01((q.y - bottom.y) / (top.y - bottom.y));
        return Rgba{mixRgb(hex(0x28d8ff), hex(0x9ff6ff), t), 1.0};
    });
    p.fill(Capsule(bottom + Vec2{0, 0.8}, top, 1.1), hex(0xffffff));
}

void drawEnemyLaser(Painter& p) {
    const Vec2 head{-12, -16.5};
    // A teardrop: round head below, the tail thinning upward.
    auto drop = blend(Circle{head, 5.0}, Capsule(head, {-12, -4.8}, 3.4, 0.6), 2.0);
    p.fill(grown(drop, 1.2), [](Vec2) { return Rgba{hex(0xa00810), 0.7}; });
    p.fill(drop, [&](Vec2 q) {
        double t = clamp01((q.y - head.y) / 12.0);
        return Rgba{mixRgb(hex(0xff5a1a), hex(0xd4100c), t), 1.0};
    });
    p.fill(Circle{head + Vec2{0, -0.4}, 3.2}, hex(0xffa21e));
    p.fill(Circle{head + Vec2{0, -0.8}, 1.7}, hex(0xfff0a0));
    p.fill(Circle{head + Vec2{1.6, 1.2}, 0.7}, hex(0xffffff));
}

Canvas laserSprite() {
    Canvas canvas(SHOT_PIXELS, SHOT_PIXELS);
    Painter p = uprightSpritePainter(canvas, 25.0);
    drawLaser(p);
    clearBorder(canvas, 1);
    return canvas;
}

Canvas enemyLaserSprite() {
    Canvas canvas(SHOT_PIXELS, SHOT_PIXELS);
    Painter p = turnedSpritePainter(canvas, 25.0);
    drawEnemyLaser(p);
    clearBorder(canvas, 1);
    return canvas;
}

}  // namespace art
