// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/offscreen.h"

#include <algorithm>

#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

#include <ostream>
#include <stdexcept>

#include "render/intro_clock.h"
#include "shell/main_loop.h"

// Renders OpenGL into a plain memory buffer through an OSMesa context and reads the pixels back as
// Rgb values. An Offscreen makes its context current and puts its own window in g_window for as
// long as it lives, so textures and drawing need one to exist first. The public readers call
// glFinish before they look at the buffer, while at() only indexes it. Rows count from the bottom
// throughout, and writeBmp turns them over for SDL.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Offscreen::Offscreen(int bufferWidth, int bufferHeight)
    : bufferWidth_(bufferWidth), bufferHeight_(bufferHeight),
      buffer_(static_cast<std::size_t>(bufferWidth) * bufferHeight * 4) {
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!context_ || !OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, bufferWidth, bufferHeight))
        throw std::runtime_error("no OSMesa context");
    window.width = WIDTH;
    window.height = HEIGHT;
    previousWindow_ = g_window;
    g_window = &window;
    // 800 x 600 pixels over a projection of 800 x 600 units makes one world unit one pixel, even
    // when the buffer is larger.
    glViewport(0, 0, WIDTH, HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 800.0, 0.0, 600.0, -2.0, 2.0);
    // Modelview stays selected because beginFrame resets whichever matrix is current.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}

Offscreen::~Offscreen() {
    // The window is a member of this object, so g_window must stop pointing at it. Nested
    // instances must end in reverse order for each to restore the right one.
    g_window = previousWindow_;
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(context_);
}

void Offscreen::beginFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

// glClear ignores the viewport, so a buffer larger than the frame is filled to its edges. Depth is
// left alone.
void Offscreen::fill(Rgb c) {
    GLfloat saved[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(saved[0], saved[1], saved[2], saved[3]);
}

Rgb Offscreen::pixel(int x, int y) {
    glFinish();
    return at(x, y);
}

Rgb Offscreen::at(int x, int y) const {
    // Four bytes a pixel, alpha skipped: in an 800-wide buffer, (2, 1) starts at byte (800 + 2) *
    // 4 = 3208. The caller keeps x and y inside the buffer.
    const unsigned char* p = &buffer_[(static_cast<std::size_t>(y) * bufferWidth_ + x) * 4];  // row 0 at the bottom
    return Rgb{p[0], p[1], p[2]};
}

int Offscreen::count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
    glFinish();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
}

bool Offscreen::boundsOfNot(Rgb background, int& x0, int& y0, int& x1, int& y1) {
    glFinish();
    // Starts inside out so that the first differing pixel sets all four sides. The upper sides are
    // exclusive: a lone pixel at (5, 7) gives 5, 7, 6, 8. With no such pixel x1 stays -1 and the
    // result is false.
    x0 = y0 = 1 << 30;
    x1 = y1 = -1;
    for (int y = 0; y < bufferHeight_; ++y) {
        for (int x = 0; x < bufferWidth_; ++x) {
            if (at(x, y) == background) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
        }
    }
    return x1 >= 0;
}

std::vector<Rgb> Offscreen::pixels() {
    glFinish();
    std::vector<Rgb> all;
    all.reserve(static_cast<std::size_t>(bufferWidth_) * bufferHeight_);
    for (int y = 0; y < bufferHeight_; ++y)
        for (int x = 0; x < bufferWidth_; ++x) all.push_back(at(x, y));
    return all;
}

uint32_t makeTexture(int w, int h, const std::function<Rgb(int, int)>& texel) {
    std::vector<unsigned char> rgb;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb c = texel(x, y);
            rgb.push_back(static_cast<unsigned char>(c.r));
            rgb.push_back(static_cast<unsigned char>(c.g));
            rgb.push_back(static_cast<unsigned char>(c.b));
        }
    }
    GLuint name;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded, and GL's default minifying filter needs mipmaps, without which the
    // texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return name;
}

uint32_t solidTexture(Rgb colour) {
    // Four texels make a row of 12 bytes, which fits GL's default 4-byte row alignment without
    // padding.
    return makeTexture(4, 4, [&](int, int) { return colour; });
}

void writeBmp(const std::string& path, int w, int h, const std::function<Rgb(int, int)>& texel) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < h; ++y) {
        // SDL's first row is the top one: with h = 2, texel row 0 goes to surface row 1. The pitch
        // can exceed 3 * w, so rows are found by it.
        auto* row = static_cast<unsigned char*>(surface->pixels) + surface->pitch * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const Rgb c = texel(x, y);
            row[3 * x] = static_cast<unsigned char>(c.r);
            row[3 * x + 1] = static_cast<unsigned char>(c.g);
            row[3 * x + 2] = static_cast<unsigned char>(c.b);
        }
    }
    // The result is held so that the surface is freed before a failure throws.
    const int saved = SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) throw std::runtime_error(SDL_GetError());
}

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
    // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
    // name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "trovenza-render-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
    // Leaves the folder before deleting it. The error_code form keeps a failed removal from
    // throwing out of the destructor.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
