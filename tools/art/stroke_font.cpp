// SPDX-License-Identifier: GPL-3.0-or-later
#include "stroke_font.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace art {

namespace {

// Letters on a grid where capitals stand 10 high on the baseline y = 0, small letters 7,
// descenders reach -3. Commands: "M x y" starts a stroke, "L x y" draws a line to a point,
// "A cx cy rx ry from to" draws an elliptic arc (degrees, anticlockwise when to > from),
// joined to the stroke in progress or starting one.
struct GlyphSource {
    char c;
    // Grid units without the pen's thickness or the letter gap, which layoutText adds; that is why
    // a plain upright such as 'I' can have 0.
    double width;
    const char* path;
};

// The space entry has to stay, because glyphFor falls back on it for a character that is not in
// the table. Dots are strokes 0.05 long, which the round pen turns into discs.
const GlyphSource GLYPHS[] = {
    {' ', 3.5, ""},
    {'.', 0, "M0 0 L0 0.05"},
    {',', 1, "M1 0.4 L0 -1.6"},
    {'-', 3.4, "M0 4 L3.4 4"},
    {'_', 5, "M0 -1.2 L5 -1.2"},
    {':', 0, "M0 0 L0 0.05 M0 5.5 L0 5.55"},
    {'/', 4, "M0 -1 L4 11"},
    {'!', 0, "M0 10 L0 3 M0 0 L0 0.05"},
    {'0', 5.4, "A2.7 5 2.7 5 0 360"},
    {'1', 3.2, "M0 7.8 L3.2 10 L3.2 0"},
    {'2', 5.4, "A2.7 7.3 2.7 2.7 160 -40 L0 0 L5.4 0"},
    {'3', 5.4, "A2.7 7.6 2.5 2.4 150 -90 A2.7 2.6 2.8 2.6 90 -150"},
    {'4', 5.6, "M4.2 0 L4.2 10 L0 3 L5.6 3"},
    {'5', 5.6, "M5.2 10 L0.6 10 L0.3 5.6 A2.8 3.2 2.8 3.2 140 -145"},
    {'6', 5.6, "A2.8 3.2 2.8 3.2 0 360 M0 3.2 L0 4.6 A4 4.6 4 5.4 180 75"},
    {'7', 5.4, "M0 10 L5.4 10 L1.8 0"},
    {'8', 5.6, "A2.8 7.6 2.4 2.4 -90 270 A2.8 2.6 2.8 2.6 90 450"},
    {'9', 5.6, "A2.8 6.8 2.8 3.2 0 360 M5.6 6.8 L5.6 5.4 A1.6 5.4 4 5.4 0 -105"},
    {'A', 6.4, "M0 0 L3.2 10 L6.4 0 M1.2 3.4 L5.2 3.4"},
    {'B', 5.8, "M0 0 L0 10 L3.3 10 A3.3 7.55 2.45 2.45 90 -90 L0 5.1 M3.3 5.1 L3.4 5.1 "
               "A3.4 2.55 2.4 2.55 90 -90 L0 0"},
    {'C', 6.4, "A3.6 5 3.6 5 42 318"},
    {'D', 6.2, "M0 0 L0 10 L1.8 10 A1.8 5 4.4 5 90 -90 L0 0"},
    {'E', 5.2, "M5.2 10 L0 10 L0 0 L5.2 0 M0 5.2 L4.2 5.2"},
    {'F', 5, "M5 10 L0 10 L0 0 M0 5.2 L4 5.2"},
    {'G', 7, "A3.6 5 3.6 5 42 360 L7.2 4.2 L7.2 0.4 M7.2 4.4 L4.2 4.4"},
    {'H', 6, "M0 0 L0 10 M6 0 L6 10 M0 5.2 L6 5.2"},
    {'I', 0, "M0 0 L0 10"},
    {'J', 4.8, "M4.8 10 L4.8 2.6 A2.4 2.6 2.4 2.6 0 -180"},
    {'K', 5.8, "M0 0 L0 10 M5.8 10 L0 3.6 M2 5.8 L5.8 0"},
    {'L', 5, "M0 10 L0 0 L5 0"},
    {'M', 7.4, "M0 0 L0 10 L3.7 2.6 L7.4 10 L7.4 0"},
    {'N', 6.2, "M0 0 L0 10 L6.2 0 L6.2 10"},
    {'O', 7.2, "A3.6 5 3.6 5 0 360"},
    {'P', 5.8, "M0 0 L0 10 L3.1 10 A3.1 7.3 2.7 2.7 90 -90 L0 4.6"},
    {'Q', 7.2, "A3.6 5 3.6 5 0 360 M4.4 2.4 L7.2 -0.6"},
    {'R', 5.8, "M0 0 L0 10 L3.1 10 A3.1 7.45 2.55 2.55 90 -90 L0 4.9 M2.9 4.9 L5.8 0"},
    {'S', 5.8, "A2.9 7.5 2.8 2.5 25 270 A2.9 2.5 2.9 2.5 90 -155"},
    {'T', 6.2, "M0 10 L6.2 10 M3.1 10 L3.1 0"},
    {'U', 6, "M0 10 L0 3.1 A3 3.1 3 3.1 180 360 L6 10"},
    {'V', 6.4, "M0 10 L3.2 0 L6.4 10"},
    {'W', 8.6, "M0 10 L2.1 0 L4.3 7.4 L6.5 0 L8.6 10"},
    {'X', 6, "M0 0 L6 10 M0 10 L6 0"},
    {'Y', 6.2, "M0 10 L3.1 5 L6.2 10 M3.1 5 L3.1 0"},
    {'Z', 6, "M0 10 L6 10 L0 0 L6 0"},
    {'a', 5, "A2.5 3.5 2.5 3.5 0 360 M5 7 L5 0"},
    {'b', 5, "A2.5 3.5 2.5 3.5 0 360 M0 10 L0 0"},
    {'c', 5, "A2.6 3.5 2.6 3.5 45 315"},
    {'d', 5, "A2.5 3.5 2.5 3.5 0 360 M5 10 L5 0"},
    {'e', 5.2, "M0 3.6 L5.2 3.6 A2.6 3.5 2.6 3.5 0 318"},
    {'f', 3.6, "A3 8.4 1.6 1.6 35 180 L1.4 0 M0 7 L3.4 7"},
    {'g', 5, "A2.5 3.5 2.5 3.5 0 360 M5 7 L5 -0.8 A2.5 -0.8 2.5 2.2 0 -165"},
    {'h', 5, "M0 10 L0 0 M0 4.5 A2.5 4.5 2.5 2.5 180 0 L5 0"},
    {'i', 0, "M0 0 L0 7 M0 9.5 L0 9.55"},
    {'j', 1.6, "M1.6 7 L1.6 -1.4 A0 -1.4 1.6 1.6 0 -150 M1.6 9.5 L1.6 9.55"},
    {'k', 4.8, "M0 10 L0 0 M4.6 7 L0 2.6 M1.6 4.1 L4.8 0"},
    {'l', 0, "M0 10 L0 0"},
    {'m', 7.6, "M0 0 L0 7 M0 4.8 A1.9 4.8 1.9 2.2 180 0 L3.8 0 M3.8 4.8 A5.7 4.8 1.9 2.2 180 0 "
               "L7.6 0"},
    {'n', 5, "M0 0 L0 7 M0 4.5 A2.5 4.5 2.5 2.5 180 0 L5 0"},
    {'o', 5.2, "A2.6 3.5 2.6 3.5 0 360"},
    {'p', 5, "A2.5 3.5 2.5 3.5 0 360 M0 7 L0 -3"},
    {'q', 5, "A2.5 3.5 2.5 3.5 0 360 M5 7 L5 -3"},
    {'r', 3.8, "M0 0 L0 7 M0 4.2 A2.8 4.2 2.8 2.6 180 65"},
    {'s', 4.6, "A2.3 5.25 2.1 1.75 25 270 A2.3 1.75 2.3 1.75 90 -155"},
    {'t', 3.8, "M1.4 9.5 L1.4 1.5 A2.9 1.5 1.5 1.5 180 300 M0 7 L3.8 7"},
    {'u', 5, "M0 7 L0 2.5 A2.5 2.5 2.5 2.5 180 360 M5 7 L5 0"},
    {'v', 5, "M0 7 L2.5 0 L5 7"},
    {'w', 7.2, "M0 7 L1.8 0 L3.6 5.2 L5.4 0 L7.2 7"},
    {'x', 5, "M0 0 L5 7 M0 7 L5 0"},
    {'y', 5, "M0 7 L2.5 0 M5 7 L1.4 -3"},
    {'z', 5, "M0 7 L5 7 L0 0 L5 0"},
};

// Arcs are already flattened to points here, still in grid units, so large text gets no more
// points per curve than small text.
struct Glyph {
    std::vector<std::vector<Vec2>> strokes;
    double width = 0;
};

// Reads the path once from left to right without checking it: an "L" needs a stroke to extend, so
// a path must begin with "M" or "A".
Glyph parse(const GlyphSource& source) {
    Glyph glyph;
    glyph.width = source.width;
    const char* s = source.path;
    // strtod skips the spaces before a number, and s moves on to just after it, so the next call
    // or command carries on from there.
    auto number = [&s]() {
        char* end = nullptr;
        double v = std::strtod(s, &end);
        s = end;
        return v;
    };
    bool open = false;  // a stroke is in progress
    while (*s) {
        char command = *s++;
        if (command == ' ') continue;
        if (command == 'M') {
            // Separate declarators are evaluated in order, so x is read before y; as arguments of
            // one function call the two reads would have no fixed order.
            double x = number(), y = number();
            glyph.strokes.push_back({{x, y}});
            open = true;
        } else if (command == 'L') {
            double x = number(), y = number();
            glyph.strokes.back().push_back({x, y});
        } else if (command == 'A') {
            double cx = number(), cy = number(), rx = number(), ry = number();
            double from = number(), to = number();
            // Once a stroke exists an arc continues it. In '3' the first arc ends at (2.7, 5.2),
            // where the second begins, so both form one line.
            if (!open) glyph.strokes.push_back({});
            open = true;
            // Keeps each step under 6 degrees: a full circle gives 360 / 6 + 1 = 61 steps. The 1
            // also prevents a division by zero when the sweep is shorter than 6 degrees.
            int steps = static_cast<int>(std::fabs(to - from) / 6.0) + 1;
            for (int i = 0; i <= steps; ++i) {
                double a = radians(mix(from, to, static_cast<double>(i) / steps));
                glyph.strokes.back().push_back({cx + rx * dcos(a), cy + ry * dsin(a)});
            }
        }
    }
    return glyph;
}

// Parses the whole font on the first call and keeps it until the program ends, so the returned
// reference stays valid. The lookup is per char, so a multi-byte character comes out as one space
// per byte.
const Glyph& glyphFor(char c) {
    static const std::map<char, Glyph> table = [] {
        std::map<char, Glyph> t;
        for (const GlyphSource& source : GLYPHS) t[source.c] = parse(source);
        return t;
    }();
    auto found = table.find(c);
    return found != table.end() ? found->second : table.at(' ');
}

// Space between letters, in grid units, on top of the pen's own width.
constexpr double LETTER_GAP = 2.0;

}  // namespace

// Signed distance to the outline: the distance to the nearest centre line less the radius,
// negative inside the ink. For a line from (0, 0) to (4, 0) with radius 1, the point (2, 3) has t
// = 0.5, distance 3 and result 2.
double Strokes::operator()(Vec2 p) const {
    double best = 1e30;
    for (const std::vector<Vec2>& line : lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            // The last point is paired with itself, so a line of a single point still draws a dot.
            Vec2 a = line[i], b = line[i + 1 < line.size() ? i + 1 : i];
            Vec2 ab = b - a;
            double len2 = dot(ab, ab);
            // Repeated points give a segment of no length; it is treated as a point instead of
            // dividing by zero.
            double t = len2 > 0.0 ? clamp01(dot(p - a, ab) / len2) : 0.0;
            best = std::min(best, length(p - (a + ab * t)));
        }
    }
    return best - radius;
}

// Takes in the pen's radius, so a copy thickened by paintText also gets a larger box. Without any
// points the box would be inside out; layoutText leaves such letters out.
Box Strokes::bounds() const {
    Box b{1e30, 1e30, -1e30, -1e30};
    for (const std::vector<Vec2>& line : lines) {
        for (Vec2 p : line) {
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
    }
    return {b.x0 - radius, b.y0 - radius, b.x1 + radius, b.y1 + radius};
}

// x advances in grid units and `unit` turns them into drawing units. At capHeight 30 and pen 2.6,
// unit is 3 and a 'P' advances 5.8 + 2 + 5.2 / 3 = 9.53 grid units, or 28.6 drawing units.
TextLayout layoutText(const std::string& text, Vec2 origin, double capHeight, double pen,
                      double slant) {
    TextLayout layout;
    const double unit = capHeight / 10.0;
    double x = 0.0;
    for (char c : text) {
        const Glyph& glyph = glyphFor(c);
        Strokes letter;
        letter.radius = pen;
        for (const std::vector<Vec2>& stroke : glyph.strokes) {
            std::vector<Vec2> placed;
            for (Vec2 p : stroke) {
                // The added pen radius puts the left edge of the ink, not the centre line, at the
                // origin.
                double px = (x + p.x) * unit + pen;
                double py = p.y * unit;
                // The shear grows with height above the baseline, so points on it stay put and
                // descenders lean left. A slant of 0.12 moves the top of an 84-unit capital 10.08
                // to the right.
                placed.push_back({origin.x + px + slant * py, origin.y + py});
            }
            letter.lines.push_back(placed);
        }
        // A space has no strokes, so it only advances x; indexes into `letters` therefore need not
        // match positions in the text.
        if (!letter.lines.empty()) layout.letters.push_back(letter);
        x += glyph.width + LETTER_GAP + 2.0 * pen / unit;
    }
    // Drops the gap after the last letter but keeps its pen width: a lone 'I' is 2 * pen wide. The
    // lean from `slant` is not counted.
    layout.width = (x - LETTER_GAP) * unit;
    return layout;
}

// Runs the real layout and discards the letters, so the two cannot disagree. Slant can be left out
// because it does not affect the width.
double textWidth(const std::string& text, double capHeight, double pen) {
    return layoutText(text, {0, 0}, capHeight, pen).width;
}

}  // namespace art
