#include <GL/gl.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "game/level.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/platform.h"
#include "render/bitmap_text.h"
#include "render/intro.h"
#include "render/textures.h"
#include "shell/main_loop.h"
#include "shell/startup_times.h"

int32_t introStartTick = 0;

void initGL() {
    // The projection comes from the window's resize, blending is set per sprite and the
    // intro changes the clear colour: only these two are fixed here.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}

// Each step reports its own failures; start-up goes on with whatever it obtained.
void startUp() {
    introStartTick = static_cast<int32_t>(tickCount());
    g_input.init(g_window->window);
    initGL();
    buildFont();
    noteStartupTime("font");
    loadLevel("Niveles/nivel1.txt");
    noteStartupTime("level");
    loadTextures();
    noteStartupTime("textures");
#ifdef __GLIBC__
    // From here on glibc's allocator keeps its default thresholds instead of raising them
    // as large blocks are freed: raised, the heap kept what the GL driver takes and gives
    // back frame after frame (under llvmpipe some 3 MB more resident from the intro on).
    // Not before: start-up's large blocks reuse the heap, sparing the system fresh pages.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}
