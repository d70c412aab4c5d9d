// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/keys_hint_draw.h"

#include <GL/gl.h>

#include <cstring>

#include "platform/gl_window.h"  // FRAME_WIDTH
#include "render/plate_text.h"
#include "render/words.h"

namespace {

constexpr float GLYPH_W = 12.0f;  // the game's font is fixed-width
constexpr float BASELINE = 576.0f;

}  // namespace

// Between the level display's corner and the sound-off mark, clear of both. Texturing, depth
// testing and blending off, and the frame's colour kept: the scene relies on the state it left
// in the previous frame.
void drawKeysHint() {
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const char* hint = pictureText(PictureText::KeysHint);
    const float width = static_cast<float>(std::strlen(hint)) * GLYPH_W;
    plateText((static_cast<float>(FRAME_WIDTH) - width) / 2.0f, BASELINE, 1.0f, 1.0f, 1.0f, hint);
    glPopAttrib();
}
