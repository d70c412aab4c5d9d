// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gl_window.h"

#include <GL/gl.h>

// The viewport follows the window; the world stays 800 x 600 units whatever its size.
void GLWindow::resize(int clientWidth, int clientHeight) {
    if (clientHeight == 0) clientHeight = 1;
    glViewport(0, 0, clientWidth, clientHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, FRAME_WIDTH, 0.0, FRAME_HEIGHT, -2.0, 2.0);
    glMatrixMode(GL_MODELVIEW);  // the frame loop draws with this one selected
    glLoadIdentity();
}
