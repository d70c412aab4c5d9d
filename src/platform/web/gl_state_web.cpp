// The raster position, the attribute stack and the legacy texture format for the browser's
// GL emulation, which offers fixed-function drawing on WebGL but not these.
#include "platform/web/gl_state_web.h"

#include <emscripten.h>

#include <vector>

RasterPosition g_rasterPosition;

EM_JS(void, readClientColour, (float* colour), {
    HEAPF32.set(GLImmediate.clientColor, colour >> 2);
});

EM_JS(int, textureUnitType, (), { return GLImmediate.TexEnvJIT.getTexUnitType(0); });

EM_JS(int, matrixSelected, (), { return GLImmediate.currentMatrix; });

void currentColour(float colour[4]) { readClientColour(colour); }

bool textureEnabled() { return textureUnitType() == GL_TEXTURE_2D; }

GLenum currentMatrixMode() {
    switch (matrixSelected()) {
    case 0: return GL_MODELVIEW;
    case 1: return GL_PROJECTION;
    default: return GL_TEXTURE;
    }
}

namespace {

void transform(const float m[16], const float v[4], float out[4]) {
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
}

// What glPushAttrib saves of the bits the game pushes.
struct SavedAttributes {
    GLbitfield mask;
    float colour[4];
    RasterPosition raster;
    bool texture2D;
    bool depthTest;
    bool blend;
    bool cullFace;
    bool scissorTest;
};
std::vector<SavedAttributes> attributeStack;

void setEnabled(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

}  // namespace

extern "C" {

// The point goes through the modelview and projection matrices and the viewport, as a
// vertex does; outside the view the position is invalid and bitmaps draw nothing.
void glRasterPos2f(GLfloat x, GLfloat y) {
    float modelview[16];
    float projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    const float object[4] = {x, y, 0.0f, 1.0f};
    float eye[4];
    float clip[4];
    transform(modelview, object, eye);
    transform(projection, eye, clip);
    RasterPosition& raster = g_rasterPosition;
    const float w = clip[3];
    raster.valid = w > 0.0f && -w <= clip[0] && clip[0] <= w && -w <= clip[1] && clip[1] <= w && -w <= clip[2] &&
                   clip[2] <= w;
    if (raster.valid) {
        const float halfWidth = static_cast<float>(viewport[2]) * 0.5f;
        const float halfHeight = static_cast<float>(viewport[3]) * 0.5f;
        raster.x = clip[0] / w * halfWidth + (static_cast<float>(viewport[0]) + halfWidth);
        raster.y = clip[1] / w * halfHeight + (static_cast<float>(viewport[1]) + halfHeight);
        raster.ndcZ = clip[2] / w;
    }
    currentColour(raster.colour);
}

// The browser has no display lists and the text (text_web.cpp) draws without them: the
// names the shell asks for are handed out and never filled.
GLuint glGenLists(GLsizei range) { return range > 0 ? 1 : 0; }

void glPushAttrib(GLbitfield mask) {
    SavedAttributes saved{};
    saved.mask = mask;
    currentColour(saved.colour);
    saved.raster = g_rasterPosition;
    saved.texture2D = textureEnabled();
    saved.depthTest = glIsEnabled(GL_DEPTH_TEST) != 0;
    saved.blend = glIsEnabled(GL_BLEND) != 0;
    saved.cullFace = glIsEnabled(GL_CULL_FACE) != 0;
    saved.scissorTest = glIsEnabled(GL_SCISSOR_TEST) != 0;
    attributeStack.push_back(saved);
}

void glPopAttrib() {
    if (attributeStack.empty()) return;  // a stack underflow changes nothing
    const SavedAttributes saved = attributeStack.back();
    attributeStack.pop_back();
    if (saved.mask & GL_CURRENT_BIT) {
        glColor4f(saved.colour[0], saved.colour[1], saved.colour[2], saved.colour[3]);
        g_rasterPosition = saved.raster;
    }
    if (saved.mask & GL_ENABLE_BIT) {
        setEnabled(GL_TEXTURE_2D, saved.texture2D);
        setEnabled(GL_DEPTH_TEST, saved.depthTest);
        setEnabled(GL_BLEND, saved.blend);
        setEnabled(GL_CULL_FACE, saved.cullFace);
        setEnabled(GL_SCISSOR_TEST, saved.scissorTest);
    }
}

// WebGL takes only the named internal formats; OpenGL 1.1 also takes a count of
// components, as the textures give it.
void emscripten_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels);

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
    static const GLint namedFormats[] = {0, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    if (internalFormat >= 1 && internalFormat <= 4) internalFormat = namedFormats[internalFormat];
    emscripten_glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

}  // extern "C"
