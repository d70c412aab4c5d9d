// SPDX-License-Identifier: GPL-3.0-or-later
// The three sounds: the penguin's laser zap, the crunch of an alien bursting and the deep
// blast of the penguin going up. Each starts and ends with a short fade so that it does
// not click, and is scaled to a peak safely below full scale.
#include "art.h"

namespace art {

namespace {

std::vector<double> silence(double seconds) {
    return std::vector<double>(static_cast<size_t>(seconds * SOUND_RATE + 0.5), 0.0);
}

// Linear fades in and out, then the whole sound scaled so that its loudest sample is `peak`.
void finish(std::vector<double>& s, double fadeIn, double fadeOut, double peak) {
    const size_t in = static_cast<size_t>(fadeIn * SOUND_RATE);
    const size_t out = static_cast<size_t>(fadeOut * SOUND_RATE);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / out;
    double loudest = 0.0;
    for (double v : s) loudest = std::max(loudest, std::fabs(v));
    if (loudest > 0.0)
        for (double& v : s) v *= peak / loudest;
}

// White noise in [-1, 1].
double noise(Random& rnd) { return rnd.uniform() * 2.0 - 1.0; }

}  // namespace

std::vector<double> laserZap() {
    std::vector<double> s = silence(0.2);
    double phase = 0.0, phase2 = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / SOUND_RATE;
        // A fast downward sweep, with a second voice a fifth above for bite.
        double f = 280.0 + 2300.0 * dexp(-t * 20.0);
        phase += 2.0 * PI * f / SOUND_RATE;
        phase2 += 2.0 * PI * f * 1.5 / SOUND_RATE;
        double wave = dsin(phase) + 0.33 * dsin(3 * phase) + 0.18 * dsin(5 * phase) + 0.35 * dsin(phase2);
        s[i] = wave * dexp(-t * 11.0);
    }
    finish(s, 0.002, 0.02, 0.8);
    return s;
}

std::vector<double> alienCrunch() {
    std::vector<double> s = silence(0.4);
    Random rnd(5);
    double held = 0.0, low = 0.0, phase = 0.0, grit = 1.0;
    int hold = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / SOUND_RATE;
        // Coarse noise, held longer and longer as the sound goes on: the crunch.
        int holdLength = 1 + static_cast<int>(t * 30);
        if (hold-- <= 0) {
            held = noise(rnd);
            hold = holdLength;
        }
        low += (held - low) * (0.55 - t * 0.9);
        // Crackle: the level jumps every 20 ms.
        if (i % (SOUND_RATE / 50) == 0) grit = 0.55 + 0.45 * rnd.uniform();
        // A squelchy tone falling away underneath.
        double f = 90.0 + 430.0 * dexp(-t * 9.0);
        phase += 2.0 * PI * f / SOUND_RATE;
        double x = 3.0 * dsin(phase);
        double tone = x / (1.0 + std::fabs(x));
        s[i] = (0.75 * low * grit + 0.5 * tone) * dexp(-t * 6.5);
    }
    finish(s, 0.003, 0.03, 0.85);
    return s;
}

std::vector<double> deepExplosion() {
    std::vector<double> s = silence(1.4);
    Random rnd(9);
    double brown = 0.0, low = 0.0, phase = 0.0, lastIn = 0.0, dcFree = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / SOUND_RATE;
        double white = noise(rnd);
        brown = brown * 0.996 + white * 0.08;
        // The rumble darkens as it dies away.
        double cutoff = 0.03 + 0.22 * dexp(-t * 3.0);
        low += (brown - low) * cutoff;
        double crack = white * dexp(-t * 40.0) * 0.9;
        double f = 32.0 + 50.0 * dexp(-t * 5.0);
        phase += 2.0 * PI * f / SOUND_RATE;
        double thump = dsin(phase) * dexp(-t * 3.5) * 0.9;
        double x = low * 2.6 * dexp(-t * 2.2) + crack + thump;
        // Remove any slow drift so the wave stays centred.
        dcFree = x - lastIn + 0.995 * dcFree;
        lastIn = x;
        s[i] = dcFree;
    }
    finish(s, 0.004, 0.08, 0.9);
    return s;
}

}  // namespace art
