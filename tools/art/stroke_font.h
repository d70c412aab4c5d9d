// SPDX-License-Identifier: GPL-3.0-or-later
// A stroke font: every letter is a few lines and arcs drawn with a round pen, so the
// titles and the contact sheet's labels come out the same on every machine.
#pragma once

#include <string>
#include <vector>

#include "raster.h"

namespace art {

// The strokes of one letter as a single shape, so that where strokes cross a see-through
// paint is not laid twice.
struct Strokes {
    std::vector<std::vector<Vec2>> lines;
    double radius = 1;
    double operator()(Vec2 p) const;
    Box bounds() const;
};

// A text laid out from the left end of its baseline, one Strokes per letter. Capitals are
// `capHeight` units tall; `pen` is the stroke's radius; `slant` is the shear (x shift per
// unit of height) for italics.
struct TextLayout {
    std::vector<Strokes> letters;
    double width = 0;
};
TextLayout layoutText(const std::string& text, Vec2 origin, double capHeight, double pen,
                      double slant = 0.0);

// The width that layoutText would give, to centre a line.
double textWidth(const std::string& text, double capHeight, double pen);

// Paints a laid-out text with one colour or paint function (on every stroke).
template <class Paint>
void paintText(Painter& painter, const TextLayout& text, Paint paint, double grow = 0.0,
               double opacity = 1.0) {
    for (const Strokes& letter : text.letters) {
        Strokes thick = letter;
        thick.radius += grow;
        painter.fill(thick, paint, opacity);
    }
}

}  // namespace art
