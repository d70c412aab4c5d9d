// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the game's start-up, memory and frame rate are measured against: a bare SDL
// program that opens the same full-screen OpenGL window the game opens by default. Run in a
// folder that holds the game's data.
//
//   trovenza-floor            clears the window once, swaps and exits
//   trovenza-floor --loop     also makes 87 textures of the game's pictures (GL_RGB, each
//                             read straight from its file: no checks, no decoding; a flat
//                             colour where a file is not laid out as expected) and draws,
//                             frame after frame until killed, the quads a frame of play
//                             draws, each sprite in the game's two passes (mask multiplied,
//                             picture added); the window title says "FPS: N" each second,
//                             as the game's does
//   trovenza-floor --loop --scaled
//                             the same frames drawn into an 800 x 600 target, then shown
//                             as one quad scaled to fit the screen, black bars around it
//
// With TROVENZA_STARTUP_TIMES=1 it reports its steps on stderr as the game does.
#define SDL_MAIN_HANDLED
#include <GL/gl.h>
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/startup_times.h"

#ifndef GL_FRAMEBUFFER
#define GL_FRAMEBUFFER 0x8D40
#define GL_RENDERBUFFER 0x8D41
#define GL_COLOR_ATTACHMENT0 0x8CE0
#define GL_DEPTH_ATTACHMENT 0x8D00
#endif
#ifndef GL_DEPTH_COMPONENT24
#define GL_DEPTH_COMPONENT24 0x81A6
#endif
#ifndef APIENTRY
#define APIENTRY
#endif

namespace {

// A picture's sides, and where its rows are when the file holds them as the game's own
// pictures do (24 bits a pixel, uncompressed, bottom row first).
struct Size {
    int width, height;
    std::string path;
    long pixels;  // the rows' offset in the file, or -1: the texture is one flat colour
};

uint32_t readU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The sides of every picture and mask the game reads, in its reading order.
std::vector<Size> pictureSizes() {
    std::vector<std::string> names;
    char path[64];
    const struct {
        const char* picture;
        const char* mask;
        int count;
    } sets[] = {{"Zelvorantes/tux%02d.BMP", "Mascaras/Mtux%02d.BMP", 20},
                {"Zelvorantes/alien%d.BMP", "Mascaras/Malien%d.BMP", 3},
                {"Zelvorantes/explonave%02d.BMP", "Mascaras/Mexplonave%02d.BMP", 7},
                {"Zelvorantes/explosion%02d.BMP", "Mascaras/Mexplosion%02d.BMP", 10}};
    for (const auto& set : sets) {
        for (int i = 0; i < set.count; ++i) {
            std::snprintf(path, sizeof path, set.picture, i);
            names.emplace_back(path);
            std::snprintf(path, sizeof path, set.mask, i);
            names.emplace_back(path);
        }
    }
    for (const char* single : {"Zelvorantes/Laser.BMP", "Zelvorantes/LaserMalos.BMP", "Zelvorantes/Fondo.BMP",
                               "Zelvorantes/Presentacion.BMP", "Zelvorantes/GameOver.BMP", "Mascaras/MLaser.BMP",
                               "Mascaras/MLaserMalos.BMP"})
        names.emplace_back(single);

    std::vector<Size> sizes;
    for (const std::string& name : names) {
        unsigned char head[34] = {};
        std::FILE* file = std::fopen(name.c_str(), "rb");
        const bool read = file != nullptr && std::fread(head, 1, sizeof head, file) == sizeof head;
        if (file != nullptr) std::fclose(file);
        if (!read) {
            std::fprintf(stderr, "trovenza-floor: %s cannot be read\n", name.c_str());
            std::exit(1);
        }
        const int height = static_cast<int>(readU32(head + 22));
        const bool rows = height > 0 && head[28] == 24 && head[29] == 0 && readU32(head + 30) == 0;
        sizes.push_back({static_cast<int>(readU32(head + 18)), std::abs(height), name,
                         rows ? static_cast<long>(readU32(head + 10)) : -1});
    }
    return sizes;
}

std::vector<GLuint> makeTextures() {
    const std::vector<Size> sizes = pictureSizes();
    std::vector<GLuint> names(sizes.size());
    glGenTextures(static_cast<GLsizei>(names.size()), names.data());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Rows of a multiple of 4 bytes, as the file and OpenGL's default unpacking have them.
        const std::size_t rowBytes = (static_cast<std::size_t>(sizes[i].width) * 3 + 3) & ~std::size_t{3};
        std::vector<unsigned char> texels(rowBytes * sizes[i].height, static_cast<unsigned char>(i * 37));
        GLenum format = GL_RGB;
        if (sizes[i].pixels >= 0) {
            std::FILE* file = std::fopen(sizes[i].path.c_str(), "rb");
            if (file != nullptr && std::fseek(file, sizes[i].pixels, SEEK_SET) == 0 &&
                std::fread(texels.data(), 1, texels.size(), file) == texels.size())
                format = GL_BGR;
            if (file != nullptr) std::fclose(file);
        }
        glBindTexture(GL_TEXTURE_2D, names[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, sizes[i].width, sizes[i].height, 0, format, GL_UNSIGNED_BYTE,
                     texels.data());
    }
    return names;
}

void quad(float x0, float y0, float x1, float y1, float z, float bottomT = 0.0f) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, bottomT);
    glVertex3f(x0, y0, z);
    glTexCoord2f(1.0f, bottomT);
    glVertex3f(x1, y0, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x1, y1, z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x0, y1, z);
    glEnd();
}

// A sprite as the game draws one: the mask multiplied into the frame, then the picture
// added, at the far end of the depth range with depth testing off, turned 180 degrees about
// its anchor where flipped.
void masked(GLuint mask, GLuint picture, float x, float y, float side, bool flipped) {
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    if (flipped) glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, mask);
    quad(0.0f, 0.0f, side, side, -2.0f);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, picture);
    quad(0.0f, 0.0f, side, side, -2.0f);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// A frame of play: the background (900 units wide, the upper 65 % of its picture), eighteen
// aliens of the first type, the player and a few shots.
void drawPlay(const std::vector<GLuint>& textures, int frame) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, textures[82]);
    quad(0.0f, 0.0f, 900.0f, 600.0f, 0.0f, 0.35f);
    const float march = static_cast<float>(frame % 200);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 6; ++column)
            masked(textures[41], textures[40], 150.0f + march + column * 100.0f, 590.0f - row * 80.0f, 100.0f,
                   true);
    masked(textures[1], textures[0], 350.0f, 0.0f, 100.0f, false);
    for (int shot = 0; shot < 3; ++shot)
        masked(textures[85], textures[80], 200.0f + shot * 150.0f, 250.0f, 25.0f, shot > 0);
}

// The scaled frame's target: an 800 x 600 texture with a depth buffer, drawn into through a
// framebuffer object and shown as one quad.
struct Target {
    void(APIENTRY* genFramebuffers)(GLsizei, GLuint*);
    void(APIENTRY* bindFramebuffer)(GLenum, GLuint);
    void(APIENTRY* framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
    void(APIENTRY* genRenderbuffers)(GLsizei, GLuint*);
    void(APIENTRY* bindRenderbuffer)(GLenum, GLuint);
    void(APIENTRY* renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void(APIENTRY* framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
    GLuint framebuffer = 0, texture = 0, depth = 0;

    template <typename Call>
    static void find(Call& call, const char* name) {
        call = reinterpret_cast<Call>(SDL_GL_GetProcAddress(name));
        if (call == nullptr) {
            std::fprintf(stderr, "trovenza-floor: no %s\n", name);
            std::exit(1);
        }
    }

    void make() {
        find(genFramebuffers, "glGenFramebuffers");
        find(bindFramebuffer, "glBindFramebuffer");
        find(framebufferTexture2D, "glFramebufferTexture2D");
        find(genRenderbuffers, "glGenRenderbuffers");
        find(bindRenderbuffer, "glBindRenderbuffer");
        find(renderbufferStorage, "glRenderbufferStorage");
        find(framebufferRenderbuffer, "glFramebufferRenderbuffer");
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 800, 600, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        genFramebuffers(1, &framebuffer);
        bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        genRenderbuffers(1, &depth);
        bindRenderbuffer(GL_RENDERBUFFER, depth);
        renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 800, 600);
        framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }

    void begin() {
        bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, 800, 600);
    }

    // The frame scaled to the largest 4:3 rectangle that fits, centred.
    void show(int w, int h) {
        bindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const float fw = w * 600 > h * 800 ? h * 800.0f / 600.0f : static_cast<float>(w);
        const float fh = w * 600 > h * 800 ? static_cast<float>(h) : w * 600.0f / 800.0f;
        const float x = (w - fw) / 2.0f, y = (h - fh) / 2.0f;
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glBindTexture(GL_TEXTURE_2D, texture);
        quad(x, y, x + fw, y + fh, 0.0f);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
};

// "FPS: N" in the title once more than a second has passed, N the frames since the last.
void countFrame(SDL_Window* window) {
    static Uint32 last = SDL_GetTicks();
    static int frames = 0;
    ++frames;
    const Uint32 now = SDL_GetTicks();
    if (now - last > 1000) {
        char title[32];
        std::snprintf(title, sizeof title, "FPS: %d", frames);
        SDL_SetWindowTitle(window, title);
        last = now;
        frames = 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool loop = false, scaled = false;
    for (int i = 1; i < argc; ++i) {
        loop = loop || std::strcmp(argv[i], "--loop") == 0;
        scaled = scaled || std::strcmp(argv[i], "--scaled") == 0;
    }
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "trovenza-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect place{0, 0, 800, 600};
    SDL_GetDisplayBounds(0, &place);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = nullptr;
    for (int depthBits : {32, 24, 16}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        window = SDL_CreateWindow("floor", place.x, place.y, place.w, place.h, flags);
        if (window != nullptr) break;
    }
    noteStartupTime("window");
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0) {
        std::fprintf(stderr, "trovenza-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    noteStartupTime("context");

    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    noteStartupTime("frame");
    if (!loop) {
        SDL_Quit();
        return 0;
    }

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 800.0, 0.0, 600.0, -2.0, 2.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    const std::vector<GLuint> textures = makeTextures();
    Target target;
    if (scaled) target.make();
    for (int frame = 0;; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        if (scaled) target.begin();
        drawPlay(textures, frame);
        if (scaled) target.show(w, h);
        SDL_GL_SwapWindow(window);
        countFrame(window);
    }
}
