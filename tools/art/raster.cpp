// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster.h"

namespace art {

// Feeds this transform's result into n, so order matters: translate(1, 0).then(scaling(2, 2))
// gives x' = 2x + 2, the reverse order 2x + 1.
Affine Affine::then(const Affine& n) const {
    return {n.a * a + n.b * c, n.a * b + n.b * d, n.c * a + n.d * c,
            n.c * b + n.d * d, n.a * e + n.b * f + n.e, n.c * e + n.d * f + n.f};
}

// Needs a nonzero determinant, so a scale of 0 on either axis cannot be inverted. The offset is
// the inverted matrix applied to (e, f), negated.
Affine Affine::inverse() const {
    double det = a * d - b * c;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * e + ib * f), -(ic * e + id * f)};
}

Affine Affine::rotate(double degrees) {
    double s = dsin(radians(degrees)), c = dcos(radians(degrees));
    return {c, -s, s, c, 0, 0};
}

// Zeros mean fully transparent black. The cast comes first so that the product is worked out in
// size_t, not int.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Does no bounds check: x and y must lie on the canvas, which pixelBounds ensures for Painter.
// Colour is multiplied by a here, so callers pass it straight; red at 0.5 over opaque white leaves
// (1, 0.5, 0.5, 1).
void Canvas::over(int x, int y, Rgb c, double a) {
    if (a <= 0.0) return;
    if (a > 1.0) a = 1.0;
    float* p = at(x, y);
    double keep = 1.0 - a;
    p[0] = static_cast<float>(clamp01(c.r) * a + p[0] * keep);
    p[1] = static_cast<float>(clamp01(c.g) * a + p[1] * keep);
    p[2] = static_cast<float>(clamp01(c.b) * a + p[2] * keep);
    p[3] = static_cast<float>(a + p[3] * keep);
}

// Gives half-open pixel ranges clipped to the canvas. All four corners are transformed because a
// rotation or flip can make any of them the extreme one. A box wholly off the canvas yields an
// empty range.
void Painter::pixelBounds(Box box, int& x0, int& y0, int& x1, int& y1) const {
    Vec2 corners[4] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}};
    double lx = 1e30, ly = 1e30, hx = -1e30, hy = -1e30;
    for (Vec2 corner : corners) {
        Vec2 q = toPixel_.apply(corner);
        lx = std::min(lx, q.x);
        ly = std::min(ly, q.y);
        hx = std::max(hx, q.x);
        hy = std::max(hy, q.y);
    }
    // One pixel of slack for the anti-aliased edge.
    x0 = std::max(0, static_cast<int>(std::floor(lx)) - 1);
    y0 = std::max(0, static_cast<int>(std::floor(ly)) - 1);
    x1 = std::min(canvas_.width(), static_cast<int>(std::ceil(hx)) + 2);
    y1 = std::min(canvas_.height(), static_cast<int>(std::ceil(hy)) + 2);
}

void Painter::glow(Vec2 centre, double radius, Rgb colour, double peak) {
    field({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius},
          [&](Vec2 p) {
              // Squared falloff: halfway out, t is 0.5 and the opacity a quarter of peak. In the
              // box's corners, beyond the radius, t clamps to 0 and field skips the pixel.
              double t = clamp01(1.0 - length(p - centre) / radius);
              return Rgba{colour, peak * t * t};
          });
}

// Turns the point back instead of the ellipse, then estimates the distance, which is exactly 0 on
// the edge. With rx = ry = r it reduces to the circle's length(q) - r.
double Ellipse::operator()(Vec2 p) const {
    Vec2 q = rotated(p - c, -angle);
    double k0 = std::sqrt((q.x / rx) * (q.x / rx) + (q.y / ry) * (q.y / ry));
    double k1 = std::sqrt((q.x / (rx * rx)) * (q.x / (rx * rx)) + (q.y / (ry * ry)) * (q.y / (ry * ry)));
    // At the centre both k0 and k1 are 0; this avoids 0/0.
    if (k1 == 0.0) return -std::min(rx, ry);
    return k0 * (k0 - 1.0) / k1;
}

// A square on the larger radius holds the ellipse at whatever angle.
Box Ellipse::bounds() const {
    double r = std::max(rx, ry);
    return {c.x - r, c.y - r, c.x + r, c.y + r};
}

double Capsule::operator()(Vec2 p) const {
    Vec2 ab = b - a;
    double len2 = dot(ab, ab);
    // Position of the nearest point along the segment, 0 at a and 1 at b. Coinciding ends give t =
    // 0, so the shape becomes a circle of radius ra.
    double t = len2 > 0.0 ? clamp01(dot(p - a, ab) / len2) : 0.0;
    return length(p - (a + ab * t)) - mix(ra, rb, t);
}

Box Capsule::bounds() const {
    double r = std::max(ra, rb);
    return {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
            std::max(a.y, b.y) + r};
}

static Box pointBounds(const std::vector<Vec2>& points, double pad) {
    // Starts inside out so that the first point sets all four sides; at least one point is needed.
    Box b{1e30, 1e30, -1e30, -1e30};
    for (Vec2 p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return {b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
}

// Unsigned; Polygon adds the sign and Polyline subtracts its radius.
static double segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    double len2 = dot(ab, ab);
    double t = len2 > 0.0 ? clamp01(dot(p - a, ab) / len2) : 0.0;
    return length(p - (a + ab * t));
}

double Polygon::operator()(Vec2 p) const {
    double best = 1e30;
    bool inside = false;
    size_t n = points.size();
    // j trails i and starts at the last point, so the closing edge is included without repeating
    // the first point.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = points[i], b = points[j];
        best = std::min(best, segmentDistance(p, a, b));
        // Even-odd test: each edge crossed to the right of p flips inside. Horizontal edges fail
        // the first comparison, so the division never meets b.y == a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -best : best;
}

Box Polygon::bounds() const { return pointBounds(points, 0.0); }

double Polyline::operator()(Vec2 p) const {
    double best = 1e30;
    // Joins neighbours only, leaving the line open.
    for (size_t i = 1; i < points.size(); ++i)
        best = std::min(best, segmentDistance(p, points[i - 1], points[i]));
    return best - radius;
}

Box Polyline::bounds() const { return pointBounds(points, radius); }

double hash01(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Keeps the top 24 bits, so the largest result is 16777215/16777216, just under 1.
    return (h >> 8) / 16777216.0;
}

double valueNoise(Vec2 p, uint32_t seed) {
    // floor, not a plain cast, keeps cells even below zero: -0.5 lies in cell -1 with fraction
    // 0.5.
    double fx = std::floor(p.x), fy = std::floor(p.y);
    int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    double tx = p.x - fx, ty = p.y - fy;
    // Flattens the slope at cell borders so neighbouring cells join without a crease; 0.25 becomes
    // 0.15625.
    tx = tx * tx * (3.0 - 2.0 * tx);
    ty = ty * ty * (3.0 - 2.0 * ty);
    double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

double fbm(Vec2 p, uint32_t seed, int octaves) {
    double sum = 0.0, amplitude = 0.5, total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(p, seed + i * 101u) * amplitude;
        total += amplitude;
        p = p * 2.0 + Vec2{17.3, 9.1};
        amplitude *= 0.5;
    }
    // Dividing by the summed weights keeps the range of valueNoise; three octaves weigh 0.5 + 0.25
    // + 0.125 = 0.875. octaves must be at least 1, or this is 0/0.
    return sum / total;
}

}  // namespace art
