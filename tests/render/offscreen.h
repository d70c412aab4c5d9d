// SPDX-License-Identifier: GPL-3.0-or-later
// An 800 x 600 OpenGL frame in memory (OSMesa, no display) set up as the game sets up its
// window: the fixed orthographic projection, the modelview matrix selected, a white clear
// colour and 2D texturing on. Plus small helpers to make textures and BMP files and to
// read pixels back.
#pragma once

#include <GL/osmesa.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl_window.h"

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{255, 255, 255};

class Offscreen {
public:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;

    // The buffer may be larger than the frame, as a screen is: the frame's viewport stays
    // 800 x 600 at its bottom-left corner.
    explicit Offscreen(int bufferWidth = WIDTH, int bufferHeight = HEIGHT);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // What the main loop does before drawScene: clear colour and depth, identity modelview.
    void beginFrame();
    // Fills the whole frame with one colour, leaving the GL state as it was.
    void fill(Rgb colour);
    // The pixel whose lower-left corner is at (x, y) in world units.
    Rgb pixel(int x, int y);
    // Pixels in [x0, x1) x [y0, y1) that satisfy the test.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test);
    // The smallest rectangle holding every pixel that differs from the colour; false if none.
    bool boundsOfNot(Rgb background, int& x0, int& y0, int& x1, int& y1);
    // Every pixel of the buffer, row 0 at the bottom.
    std::vector<Rgb> pixels();
    int bufferWidth() const { return bufferWidth_; }
    int bufferHeight() const { return bufferHeight_; }

    GLWindow window;

private:
    Rgb at(int x, int y) const;

    int bufferWidth_;
    int bufferHeight_;
    OSMesaContext context_ = nullptr;
    std::vector<unsigned char> buffer_;
    GLWindow* previousWindow_ = nullptr;
};

// A texture of w x h texels made as loadTextures makes them; texel(x, y) gives the colour
// of column x of row y, row 0 at the bottom.
uint32_t makeTexture(int w, int h, const std::function<Rgb(int, int)>& texel);
uint32_t solidTexture(Rgb colour);

// A 24-bit BMP through SDL, from the same kind of texel function.
void writeBmp(const std::string& path, int w, int h, const std::function<Rgb(int, int)>& texel);

// A fresh temporary folder, made the working directory until destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
