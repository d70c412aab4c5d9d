// SPDX-License-Identifier: GPL-3.0-or-later
// A small anti-aliased rasteriser for the game's sprites and screens.
//
// Shapes are signed distance functions in the painter's local units (negative inside);
// a pixel's coverage is how far its centre lies inside the edge, over one pixel. Paint is
// laid "over" what is there, in premultiplied colour, so a sprite canvas ends with the
// picture (colour x coverage) and its mask (1 - coverage) ready to be written.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "detmath.h"

namespace art {

struct Vec2 {
    double x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec2 a) { return std::sqrt(dot(a, a)); }
inline Vec2 lerp(Vec2 a, Vec2 b, double t) { return a + (b - a) * t; }
inline Vec2 rotated(Vec2 v, double degrees) {
    double s = dsin(radians(degrees)), c = dcos(radians(degrees));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};
inline Rgb operator*(Rgb c, double s) { return {c.r * s, c.g * s, c.b * s}; }
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb mixRgb(Rgb a, Rgb b, double t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)};
}
// A colour from 0xRRGGBB.
inline Rgb hex(uint32_t v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// Straight (not premultiplied) colour with its opacity, as paint functions return it.
struct Rgba {
    Rgb c;
    double a = 1;
};

// x' = a x + b y + e, y' = c x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
    Affine then(const Affine& next) const;  // this first, then next
    Affine inverse() const;
    double scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(double degrees);  // anticlockwise, y up
};

// A bounding box in local units.
struct Box {
    double x0, y0, x1, y1;
};

// Premultiplied RGBA, row 0 at the bottom (as a BMP stores it).
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    float* at(int x, int y) { return &px_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(static_cast<size_t>(y) * width_ + x) * 4]; }

    // Lays straight colour c with opacity a over the pixel.
    void over(int x, int y, Rgb c, double a);

private:
    int width_, height_;
    std::vector<float> px_;
};

// Paints shapes into a canvas through a local-to-pixel transform.
class Painter {
public:
    explicit Painter(Canvas& canvas, Affine toPixel = {}) : canvas_(canvas), toPixel_(toPixel) {}

    Canvas& canvas() { return canvas_; }
    const Affine& transform() const { return toPixel_; }
    // A painter whose local units are placed by `local` inside this painter's units.
    Painter within(const Affine& local) const { return Painter(canvas_, local.then(toPixel_)); }

    // Fills the shape with paint(p) (p in local units), times opacity.
    template <class Shape, class Paint>
    void fill(const Shape& shape, Paint paint, double opacity = 1.0) {
        const Affine inv = toPixel_.inverse();
        const double pixelsPerUnit = toPixel_.scale();
        int x0, y0, x1, y1;
        pixelBounds(shape.bounds(), x0, y0, x1, y1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Vec2 p = inv.apply({x + 0.5, y + 0.5});
                double coverage = clamp01(0.5 - shape(p) * pixelsPerUnit);
                if (coverage <= 0.0) continue;
                Rgba colour = paint(p);
                canvas_.over(x, y, colour.c, coverage * colour.a * opacity);
            }
        }
    }
    template <class Shape>
    void fill(const Shape& shape, Rgb colour, double opacity = 1.0) {
        fill(shape, [colour](Vec2) { return Rgba{colour, 1.0}; }, opacity);
    }

    // Lays paint(p) over every pixel of the local box, as a soft field (paint's alpha).
    template <class Paint>
    void field(Box box, Paint paint) {
        const Affine inv = toPixel_.inverse();
        int x0, y0, x1, y1;
        pixelBounds(box, x0, y0, x1, y1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Rgba colour = paint(inv.apply({x + 0.5, y + 0.5}));
                if (colour.a > 0.0) canvas_.over(x, y, colour.c, std::min(colour.a, 1.0));
            }
        }
    }

    // A soft round glow: opacity falls from `peak` at the centre to 0 at `radius`.
    void glow(Vec2 centre, double radius, Rgb colour, double peak);

private:
    void pixelBounds(Box box, int& x0, int& y0, int& x1, int& y1) const;

    Canvas& canvas_;
    Affine toPixel_;
};

// --- Shapes: signed distance in local units, negative inside ---------------------------

struct Circle {
    Vec2 c;
    double r;
    double operator()(Vec2 p) const { return length(p - c) - r; }
    Box bounds() const { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
};

// An ellipse turned by `angle` degrees about its centre.
struct Ellipse {
    Vec2 c;
    double rx, ry;
    double angle = 0;
    double operator()(Vec2 p) const;
    Box bounds() const;
};

// A segment with round ends and a radius that may change from one end to the other.
struct Capsule {
    Vec2 a, b;
    double ra, rb;
    Capsule(Vec2 a_, Vec2 b_, double r) : a(a_), b(b_), ra(r), rb(r) {}
    Capsule(Vec2 a_, Vec2 b_, double ra_, double rb_) : a(a_), b(b_), ra(ra_), rb(rb_) {}
    double operator()(Vec2 p) const;
    Box bounds() const;
};

struct Polygon {
    std::vector<Vec2> points;
    double operator()(Vec2 p) const;
    Box bounds() const;
};

// A stroked polyline of constant width.
struct Polyline {
    std::vector<Vec2> points;
    double radius;
    double operator()(Vec2 p) const;
    Box bounds() const;
};

// A shape grown (positive) or shrunk (negative) by an amount.
template <class S>
struct Grown {
    S shape;
    double by;
    double operator()(Vec2 p) const { return shape(p) - by; }
    Box bounds() const {
        Box b = shape.bounds();
        return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
    }
};
template <class S>
Grown<S> grown(S s, double by) { return {s, by}; }

// The part of A outside B.
template <class A, class B>
struct Minus {
    A a;
    B b;
    double operator()(Vec2 p) const { return std::max(a(p), -b(p)); }
    Box bounds() const { return a.bounds(); }
};
template <class A, class B>
Minus<A, B> minus(A a, B b) { return {a, b}; }

// The part of A inside B.
template <class A, class B>
struct Within {
    A a;
    B b;
    double operator()(Vec2 p) const { return std::max(a(p), b(p)); }
    Box bounds() const { return a.bounds(); }
};
template <class A, class B>
Within<A, B> within(A a, B b) { return {a, b}; }

// A and B as one shape.
template <class A, class B>
struct Union {
    A a;
    B b;
    double operator()(Vec2 p) const { return std::min(a(p), b(p)); }
    Box bounds() const {
        Box x = a.bounds(), y = b.bounds();
        return {std::min(x.x0, y.x0), std::min(x.y0, y.y0), std::max(x.x1, y.x1),
                std::max(x.y1, y.y1)};
    }
};
template <class A, class B>
Union<A, B> unite(A a, B b) { return {a, b}; }

// A and B blended into one rounded shape, the seam softened over about k units.
template <class A, class B>
struct SmoothUnion {
    A a;
    B b;
    double k;
    double operator()(Vec2 p) const {
        double da = a(p), db = b(p);
        double h = clamp01(0.5 + 0.5 * (db - da) / k);
        return mix(db, da, h) - k * h * (1.0 - h);
    }
    Box bounds() const { return Union<A, B>{a, b}.bounds(); }
};
template <class A, class B>
SmoothUnion<A, B> blend(A a, B b, double k) { return {a, b, k}; }

// --- Noise ----------------------------------------------------------------------------

// A hash of two integers and a seed into [0, 1).
double hash01(int32_t x, int32_t y, uint32_t seed);

// Smooth value noise in [0, 1) with unit lattice spacing.
double valueNoise(Vec2 p, uint32_t seed);

// Fractal noise: `octaves` layers of value noise, each twice as fine and half as strong.
double fbm(Vec2 p, uint32_t seed, int octaves);

// A small deterministic random sequence for placing stars, sparks and feathers.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1u) {
        if (state_ == 0) state_ = 1;
    }
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform() { return (next() >> 8) / 16777216.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint32_t state_;
};

}  // namespace art
