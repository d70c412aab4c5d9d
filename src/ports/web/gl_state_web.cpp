// SPDX-License-Identifier: GPL-3.0-or-later
// The part of OpenGL 1.1 the game draws with, for the browser: matrices, the current colour
// and texture coordinate, quads between glBegin and glEnd, the switches, the raster position
// and the attribute stack. Each quad is transformed here and handed to the batcher with the
// state of the moment; WebGL sees only the batcher's draws. The matrices are kept in doubles
// and each vertex goes through modelview then projection in floats, as a vertex shader
// would take them, so that the quads land on the same pixels as a per-quad draw.
#include "ports/web/gl_state_web.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "ports/web/webgl.h"

RasterPosition g_rasterPosition;

namespace {

struct Matrix {
    double m[16];  // column by column
};

Matrix identity() {
    Matrix result{};
    result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0;
    return result;
}

// The current matrix of each mode is the top of its stack.
std::vector<Matrix> modelview{identity()};
std::vector<Matrix> projection{identity()};
std::vector<Matrix> textureMatrix{identity()};
GLenum matrixMode = GL_MODELVIEW;

std::vector<Matrix>& currentStack() {
    if (matrixMode == GL_PROJECTION) return projection;
    if (matrixMode == GL_TEXTURE) return textureMatrix;
    return modelview;
}
double* current() { return currentStack().back().m; }

// this = this * other
void multiply(double* a, const double* b) {
    double result[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            result[column * 4 + row] = b[column * 4 + 0] * a[row] + b[column * 4 + 1] * a[4 + row] +
                                       b[column * 4 + 2] * a[8 + row] + b[column * 4 + 3] * a[12 + row];
    for (int i = 0; i < 16; ++i) a[i] = result[i];
}

float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float texCoord[2] = {0.0f, 0.0f};

struct Switches {
    bool texture2D = false;
    bool blend = false;
    bool depthTest = false;
    bool cullFace = false;
    bool scissorTest = false;
};
Switches switches;
GLenum blendSource = GL_ONE;
GLenum blendDestination = GL_ZERO;
GLuint boundTexture = 0;
GLint unpackAlignment = 4;
int viewport[4] = {0, 0, 0, 0};

bool* switchFor(GLenum capability) {
    switch (capability) {
    case GL_TEXTURE_2D: return &switches.texture2D;
    case GL_BLEND: return &switches.blend;
    case GL_DEPTH_TEST: return &switches.depthTest;
    case GL_CULL_FACE: return &switches.cullFace;
    case GL_SCISSOR_TEST: return &switches.scissorTest;
    default: return nullptr;
    }
}

// Between glBegin and glEnd: the matrices as the vertices take them, and the quad so far.
bool drawingQuads = false;
float modelviewNow[16];
float projectionNow[16];
BatchVertex quad[4];
int quadVertices = 0;

void transform(const float m[16], const float v[4], float out[4]) {
    for (int row = 0; row < 4; ++row)
        out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
}

void toFloats(const Matrix& matrix, float out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(matrix.m[i]);
}

// What glPushAttrib saves of the bits the game pushes.
struct SavedAttributes {
    GLbitfield mask;
    float colour[4];
    float texCoord[2];
    RasterPosition raster;
    Switches switches;
};
std::vector<SavedAttributes> attributeStack;

}  // namespace

DrawState currentDrawState(Fill fill, uint32_t texture) {
    DrawState state;
    state.fill = fill;
    state.texture = fill == Fill::Colour ? 0 : texture;
    state.blend = switches.blend;
    state.blendSource = blendSource;
    state.blendDestination = blendDestination;
    state.depthTest = switches.depthTest;
    return state;
}

void currentViewport(int out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = viewport[i];
}

extern "C" {

// --- switches and state -----------------------------------------------------------------

void glEnable(GLenum capability) {
    if (bool* on = switchFor(capability)) *on = true;
}

void glDisable(GLenum capability) {
    if (bool* on = switchFor(capability)) *on = false;
}

GLboolean glIsEnabled(GLenum capability) {
    const bool* on = switchFor(capability);
    return on != nullptr && *on ? GL_TRUE : GL_FALSE;
}

void glBlendFunc(GLenum source, GLenum destination) {
    blendSource = source;
    blendDestination = destination;
}

// The game binds a texture for each sprite; WebGL is told only when a draw or an upload
// needs it.
void glBindTexture(GLenum, GLuint texture) { boundTexture = texture; }

void glTexParameteri(GLenum target, GLenum name, GLint value) {
    bindTextureNow(boundTexture);
    emscripten_glTexParameteri(target, name, value);
}

void glDeleteTextures(GLsizei count, const GLuint* textures) {
    flushBatch();
    for (GLsizei i = 0; i < count; ++i) forgetTextureFootprint(textures[i]);
    bindTextureNow(0);  // deleting the bound texture unbinds it behind the batcher's back
    emscripten_glDeleteTextures(count, textures);
}

void glPixelStorei(GLenum name, GLint value) {
    if (name == GL_UNPACK_ALIGNMENT) unpackAlignment = value;
    emscripten_glPixelStorei(name, value);
}

// WebGL takes only the named internal formats; OpenGL 1.1 also takes a count of components,
// as the textures give it. The quads drawn so far may use the texture: they are drawn first.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
    flushBatch();
    static const GLint namedFormats[] = {0, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
    if (internalFormat >= 1 && internalFormat <= 4) internalFormat = namedFormats[internalFormat];
    if (level == 0) {
        const bool rgb = format == GL_RGB && type == GL_UNSIGNED_BYTE && pixels != nullptr;
        const int align = unpackAlignment > 0 ? unpackAlignment : 1;
        const int rowBytes = (width * 3 + align - 1) / align * align;
        if (rgb)
            noteTextureFootprint(boundTexture, width, height, static_cast<const uint8_t*>(pixels), rowBytes);
        else
            forgetTextureFootprint(boundTexture);
    }
    bindTextureNow(boundTexture);
    emscripten_glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = width;
    viewport[3] = height;
    batchViewport(x, y, width, height);
}

void glClear(GLbitfield mask) {
    flushBatch();
    emscripten_glClear(mask);
}

void glGetIntegerv(GLenum name, GLint* values) {
    if (name == GL_VIEWPORT) {
        for (int i = 0; i < 4; ++i) values[i] = viewport[i];
        return;
    }
    if (name == GL_TEXTURE_BINDING_2D) {
        values[0] = static_cast<GLint>(boundTexture);
        return;
    }
    if (name == GL_MATRIX_MODE) {
        values[0] = static_cast<GLint>(matrixMode);
        return;
    }
    emscripten_glGetIntegerv(name, values);
}

void glGetFloatv(GLenum name, GLfloat* values) {
    if (name == GL_MODELVIEW_MATRIX || name == GL_PROJECTION_MATRIX || name == GL_TEXTURE_MATRIX) {
        const std::vector<Matrix>& stack = name == GL_MODELVIEW_MATRIX    ? modelview
                                           : name == GL_PROJECTION_MATRIX ? projection
                                                                          : textureMatrix;
        toFloats(stack.back(), values);
        return;
    }
    if (name == GL_CURRENT_COLOR) {
        for (int i = 0; i < 4; ++i) values[i] = colour[i];
        return;
    }
    emscripten_glGetFloatv(name, values);
}

// --- matrices ---------------------------------------------------------------------------

void glMatrixMode(GLenum mode) {
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION || mode == GL_TEXTURE) matrixMode = mode;
}

void glLoadIdentity() { currentStack().back() = identity(); }

void glPushMatrix() {
    std::vector<Matrix>& stack = currentStack();
    stack.push_back(stack.back());
}

void glPopMatrix() {
    std::vector<Matrix>& stack = currentStack();
    if (stack.size() > 1) stack.pop_back();  // an underflow changes nothing
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble nearVal, GLdouble farVal) {
    Matrix ortho{};
    ortho.m[0] = 2.0 / (right - left);
    ortho.m[5] = 2.0 / (top - bottom);
    ortho.m[10] = -2.0 / (farVal - nearVal);
    ortho.m[12] = -(left + right) / (right - left);
    ortho.m[13] = -(top + bottom) / (top - bottom);
    ortho.m[14] = -(farVal + nearVal) / (farVal - nearVal);
    ortho.m[15] = 1.0;
    multiply(current(), ortho.m);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    double* m = current();
    for (int row = 0; row < 4; ++row) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
    double* m = current();
    for (int row = 0; row < 4; ++row) {
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
}

void glRotatef(GLfloat angle, GLfloat axisX, GLfloat axisY, GLfloat axisZ) {
    double x = axisX, y = axisY, z = axisZ;
    double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0) return;
    if (length != 1.0) {
        length = 1.0 / length;
        x *= length;
        y *= length;
        z *= length;
    }
    const double radians = angle * M_PI / 180.0;
    const double s = std::sin(radians);
    const double c = std::cos(radians);
    const double t = 1.0 - c;
    // The rotation's upper 3 x 3, column by column.
    const double r[3][3] = {{x * x * t + c, y * x * t + z * s, z * x * t - y * s},
                            {x * y * t - z * s, y * y * t + c, z * y * t + x * s},
                            {x * z * t + y * s, y * z * t - x * s, z * z * t + c}};
    double* m = current();
    double result[12];
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            result[column * 4 + row] = m[row] * r[column][0] + m[4 + row] * r[column][1] + m[8 + row] * r[column][2];
    for (int i = 0; i < 12; ++i) m[i] = result[i];
}

// --- vertices ---------------------------------------------------------------------------

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
    colour[3] = alpha;
}

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) { glColor4f(red, green, blue, 1.0f); }

void glTexCoord2f(GLfloat s, GLfloat t) {
    texCoord[0] = s;
    texCoord[1] = t;
}

// Quads are what the game draws; any other primitive draws nothing.
void glBegin(GLenum mode) {
    drawingQuads = mode == GL_QUADS;
    quadVertices = 0;
    toFloats(modelview.back(), modelviewNow);
    toFloats(projection.back(), projectionNow);
}

void glEnd() { drawingQuads = false; }

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (!drawingQuads) return;
    const float object[4] = {x, y, z, 1.0f};
    float eye[4];
    float clip[4];
    transform(modelviewNow, object, eye);
    transform(projectionNow, eye, clip);
    quad[quadVertices] = BatchVertex{clip[0],     clip[1],   clip[2],   clip[3],   texCoord[0],
                                     texCoord[1], colour[0], colour[1], colour[2], colour[3]};
    if (++quadVertices < 4) return;
    quadVertices = 0;
    batchQuad(currentDrawState(switches.texture2D ? Fill::Texture : Fill::Colour, boundTexture), quad);
}

void glVertex2f(GLfloat x, GLfloat y) { glVertex3f(x, y, 0.0f); }

// --- the raster position and the attribute stack ----------------------------------------

// The point goes through the modelview and projection matrices and the viewport, as a
// vertex does; outside the view the position is invalid and bitmaps draw nothing.
void glRasterPos2f(GLfloat x, GLfloat y) {
    float modelviewFloats[16];
    float projectionFloats[16];
    toFloats(modelview.back(), modelviewFloats);
    toFloats(projection.back(), projectionFloats);
    const float object[4] = {x, y, 0.0f, 1.0f};
    float eye[4];
    float clip[4];
    transform(modelviewFloats, object, eye);
    transform(projectionFloats, eye, clip);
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
    for (int i = 0; i < 4; ++i) raster.colour[i] = colour[i];
}

// The browser has no display lists and the text (text_web.cpp) draws without them: the
// names the shell asks for are handed out and never filled.
GLuint glGenLists(GLsizei range) { return range > 0 ? 1 : 0; }

void glPushAttrib(GLbitfield mask) {
    SavedAttributes saved{};
    saved.mask = mask;
    for (int i = 0; i < 4; ++i) saved.colour[i] = colour[i];
    saved.texCoord[0] = texCoord[0];
    saved.texCoord[1] = texCoord[1];
    saved.raster = g_rasterPosition;
    saved.switches = switches;
    attributeStack.push_back(saved);
}

void glPopAttrib() {
    if (attributeStack.empty()) return;  // a stack underflow changes nothing
    const SavedAttributes saved = attributeStack.back();
    attributeStack.pop_back();
    if (saved.mask & GL_CURRENT_BIT) {
        for (int i = 0; i < 4; ++i) colour[i] = saved.colour[i];
        texCoord[0] = saved.texCoord[0];
        texCoord[1] = saved.texCoord[1];
        g_rasterPosition = saved.raster;
    }
    if (saved.mask & GL_ENABLE_BIT) switches = saved.switches;
}

}  // extern "C"
