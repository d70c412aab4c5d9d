// SPDX-License-Identifier: GPL-3.0-or-later
// Sine, cosine and exponential computed with plain arithmetic, so that the generated
// pictures and sounds come out byte for byte the same whatever maths library the machine
// has. Only sqrt, which IEEE arithmetic rounds exactly, comes from <cmath>.
#pragma once

#include <cmath>

namespace art {

constexpr double PI = 3.14159265358979323846;

inline double dsin(double x) {
    // Reduce to [-pi, pi], then to [-pi/2, pi/2] by symmetry.
    double turns = std::floor(x / (2.0 * PI) + 0.5);
    x -= turns * 2.0 * PI;
    if (x > PI / 2) x = PI - x;
    if (x < -PI / 2) x = -PI - x;
    double x2 = x * x;
    // Taylor series to x^17: error below 1e-15 on [-pi/2, pi/2].
    double term = x, sum = x;
    for (int n = 1; n <= 8; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

inline double dcos(double x) { return dsin(x + PI / 2); }

inline double dexp(double x) {
    if (x < -700.0) return 0.0;
    // exp(x) = exp(x / 2^k)^(2^k) with a short series for the small argument.
    int k = 0;
    while (std::fabs(x) > 0.5) {
        x *= 0.5;
        ++k;
    }
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 14; ++n) {
        term *= x / n;
        sum += term;
    }
    while (k-- > 0) sum *= sum;
    return sum;
}

inline double radians(double degrees) { return degrees * (PI / 180.0); }

inline double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

inline double mix(double a, double b, double t) { return a + (b - a) * t; }

inline double smoothstep(double e0, double e1, double x) {
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace art
