// The game window on SDL: video start-up stands for the window class, the GL attributes
// for the pixel format, the SDL window for the window and its device context.
#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/message_box.h"
#include "platform/platform.h"
#include "shell/gl_window.h"

// The display mode chosen by enterFullscreen for the window that create makes next.
static SDL_DisplayMode fullscreenMode;
static bool fullscreenModeChosen = false;
static bool videoStarted = false;

// The box keeps its own words; the stderr line adds SDL's reason, or the detail given.
static void windowError(const char* text, unsigned icon, const char* detail = nullptr) {
    if (detail == nullptr) detail = SDL_GetError();
    showMessageBox(nullptr, text, "ERROR", icon, detail != nullptr && *detail != '\0' ? detail : nullptr);
}

// The depth buffer asked for is 32 bits; drivers that offer less get what they have.
static SDL_Window* createGLWindow(const char* name, int width, int height, Uint32 flags) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    for (int depthBits : {32, 24, 16}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        if (SDL_Window* made = SDL_CreateWindow(name, 0, 0, width, height, flags)) return made;
    }
    return nullptr;
}

// The colour depth is the display's own: SDL keeps it when it switches the mode.
bool GLWindow::create(const char* name, int w, int h, uint8_t, bool fullscreenFlag) {
    std::strncpy(className, name, sizeof className - 1);
    width = w;
    height = h;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        windowError("Fallo al registrar la ventana.", BOX_ICON_INFORMATION);
        return false;
    }
    videoStarted = true;
    SDL_DisableScreenSaver();  // neither the screen saver nor the monitor's power-down

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullscreenFlag) {
        fullscreen = true;
        enterFullscreen();
        // Without the mode switch the window still covers the top-left 800 x 600.
        flags |= fullscreenModeChosen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_BORDERLESS;
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        fullscreen = false;
    }

    SDL_Window* made = createGLWindow(className, w, h, flags);
    window = made;
    if (made == nullptr) {
        kill();
        windowError("Fallo al crear la ventana.", BOX_ICON_INFORMATION);
        return false;
    }
    if (fullscreen && fullscreenModeChosen) SDL_SetWindowDisplayMode(made, &fullscreenMode);
    deviceContext = made;  // SDL draws through the window itself

    SDL_GLContext context = SDL_GL_CreateContext(made);
    renderContext = context;
    if (context == nullptr) {
        kill();
        windowError("No se puede crear un rendering context.", BOX_ICON_EXCLAMATION);
        return false;
    }
    if (SDL_GL_MakeCurrent(made, context) != 0) {
        kill();
        windowError("No se puede activar el rendering context.", BOX_ICON_EXCLAMATION);
        return false;
    }

    SDL_ShowWindow(made);
    SDL_RaiseWindow(made);
    SDL_SetWindowInputFocus(made);
    resize(w, h);
    return true;
}

void GLWindow::enterFullscreen() {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) {
        windowError("Fallo al enumerar los display settings", BOX_ICON_INFORMATION);
        return;
    }
    // Always 800 x 600, whatever the window's size; depth and refresh stay the current ones.
    mode.w = 800;
    mode.h = 600;
    SDL_DisplayMode offered;
    SDL_ClearError();
    const bool found = SDL_GetClosestDisplayMode(0, &mode, &offered) != nullptr;
    if (!found || offered.w != 800 || offered.h != 600) {
        char closest[64];
        std::snprintf(closest, sizeof closest, "the closest mode is %d x %d", offered.w, offered.h);
        windowError("Modo de visualización no compatible", BOX_ICON_INFORMATION, found ? closest : nullptr);
        postQuit(SETUP_FAILED_EXIT_CODE);
        return;
    }
    fullscreenMode = offered;
    fullscreenModeChosen = true;
}

bool GLWindow::swapBuffers() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
    return true;
}

// Releases in a fixed order; a step that fails is reported and the rest still runs.
void GLWindow::kill() {
    SDL_Window* made = static_cast<SDL_Window*>(window);
    if (fullscreen) {
        if (made != nullptr) SDL_SetWindowFullscreen(made, 0);  // gives the display its mode back
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (renderContext != nullptr) {
        if (SDL_GL_MakeCurrent(made, nullptr) != 0) {
            windowError("Fallo al intentar liberar el device context y el rendering context.",
                        BOX_ICON_INFORMATION);
        }
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(renderContext));
        renderContext = nullptr;
    }
    deviceContext = nullptr;
    if (made != nullptr) {
        SDL_DestroyWindow(made);
        window = nullptr;
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
    postQuit(0);
}
