// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/frame.h"

#include <GL/gl.h>

// The clear colour set here stays in the context, and clearFrame uses whichever was set last.
void initGL() {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}

void clearFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}
