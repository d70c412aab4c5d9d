// The floor the game's start-up and memory are measured against: a bare SDL program that
// opens the same full-screen OpenGL window the game opens by default. Run in a folder that
// holds the game's data.
//
//   trovenza-floor            clears the window once, swaps and exits
//   trovenza-floor --loop     also makes 87 textures of the sizes of the game's pictures
//                             (GL_RGB, read from their headers) and draws, frame after
//                             frame until killed, the quads a frame of play draws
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

namespace {

struct Size {
    int width, height;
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
        unsigned char head[26] = {};
        std::FILE* file = std::fopen(name.c_str(), "rb");
        const bool read = file != nullptr && std::fread(head, 1, sizeof head, file) == sizeof head;
        if (file != nullptr) std::fclose(file);
        if (!read) {
            std::fprintf(stderr, "trovenza-floor: %s cannot be read\n", name.c_str());
            std::exit(1);
        }
        sizes.push_back({static_cast<int>(readU32(head + 18)), std::abs(static_cast<int>(readU32(head + 22)))});
    }
    return sizes;
}

std::vector<GLuint> makeTextures() {
    const std::vector<Size> sizes = pictureSizes();
    std::vector<GLuint> names(sizes.size());
    glGenTextures(static_cast<GLsizei>(names.size()), names.data());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        std::vector<unsigned char> texels(static_cast<std::size_t>(sizes[i].width) * sizes[i].height * 3,
                                          static_cast<unsigned char>(i * 37));
        glBindTexture(GL_TEXTURE_2D, names[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, sizes[i].width, sizes[i].height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     texels.data());
    }
    return names;
}

void quad(float x, float y, float w, float h) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x, y, -2.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x + w, y, -2.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x + w, y + h, -2.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x, y + h, -2.0f);
    glEnd();
}

void masked(GLuint mask, GLuint picture, float x, float y, float side) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glBindTexture(GL_TEXTURE_2D, mask);
    quad(x, y, side, side);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, picture);
    quad(x, y, side, side);
    glDisable(GL_BLEND);
}

// A frame of play: the background, eighteen aliens, the player and a few shots.
void drawPlay(const std::vector<GLuint>& textures, int frame) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, textures[82]);  // the background
    quad(0.0f, 0.0f, 800.0f, 600.0f);
    const float march = static_cast<float>(frame % 200);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 6; ++column)
            masked(textures[41 + 2 * row], textures[40 + 2 * row], 50.0f + march + column * 100.0f,
                   300.0f + row * 80.0f, 100.0f);
    masked(textures[1], textures[0], 350.0f, 0.0f, 100.0f);
    for (int shot = 0; shot < 3; ++shot) masked(textures[85], textures[80], 200.0f + shot * 150.0f, 250.0f, 25.0f);
}

}  // namespace

int main(int argc, char** argv) {
    const bool loop = argc > 1 && std::strcmp(argv[1], "--loop") == 0;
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
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 800.0, 0.0, 600.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    const std::vector<GLuint> textures = makeTextures();
    for (int frame = 0;; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        drawPlay(textures, frame);
        SDL_GL_SwapWindow(window);
    }
}
