// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/level_display_draw.h"

#include <GL/gl.h>

#include <cstdio>

#include "render/plate_text.h"

namespace {

constexpr float LEFT = 10.0f;
constexpr float LEVEL_BASELINE = 576.0f;
constexpr float MARK_BASELINE = 550.0f;

}  // namespace

// Texturing, depth testing and blending off, and the frame's colour kept: the scene relies on
// the state it left in the previous frame.
void drawLevelDisplay(int32_t level, int32_t clearedLevel) {
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    char text[48];
    std::snprintf(text, sizeof text, "NIVEL %d/10", static_cast<int>(level));
    plateText(LEFT, LEVEL_BASELINE, 1.0f, 1.0f, 1.0f, text);
    if (clearedLevel != 0) {
        std::snprintf(text, sizeof text, "NIVEL %d SUPERADO", static_cast<int>(clearedLevel));
        plateText(LEFT, MARK_BASELINE, 1.0f, 0.85f, 0.2f, text);
    }
    glPopAttrib();
}
