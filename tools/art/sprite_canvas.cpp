// SPDX-License-Identifier: GPL-3.0-or-later
#include "art.h"

namespace art {

Painter uprightSpritePainter(Canvas& canvas, double units) {
    return Painter(canvas, Affine::scaling(canvas.width() / units, canvas.height() / units));
}

Painter turnedSpritePainter(Canvas& canvas, double units) {
    // Shifts before it scales, so drawing coordinates from -units to 0 cover the canvas on both
    // axes; with 25 units, x = -25 lands on pixel 0.
    return Painter(canvas, Affine::translate(units, units)
                               .then(Affine::scaling(canvas.width() / units, canvas.height() / units)));
}

void clearBorder(Canvas& canvas, int pixels) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            int edge = std::min(std::min(x, y), std::min(canvas.width() - 1 - x, canvas.height() - 1 - y));
            if (edge >= pixels) continue;
            // A linear ramp inward: with 4 pixels the rings keep 0, 0.25, 0.5 and 0.75 of their
            // value; with 1 just the outermost ring is zeroed.
            float keep = static_cast<float>(edge) / pixels;
            float* p = canvas.at(x, y);
            for (int i = 0; i < 4; ++i) p[i] *= keep;
        }
    }
}

}  // namespace art
