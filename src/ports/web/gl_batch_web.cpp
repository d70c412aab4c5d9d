// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/web/gl_batch_web.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "ports/web/webgl.h"

namespace {

// A box of window pixels, x0 <= x < x1, y0 <= y < y1; empty when x0 >= x1 or y0 >= y1.
struct PixelBox {
    float x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool meets(const PixelBox& other) const {
        return !empty() && !other.empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    void add(const PixelBox& other) {
        if (other.empty()) return;
        if (empty()) {
            *this = other;
            return;
        }
        x0 = std::min(x0, other.x0);
        y0 = std::min(y0, other.y0);
        x1 = std::max(x1, other.x1);
        y1 = std::max(y1, other.y1);
    }
};
constexpr PixelBox NO_PIXELS{0.0f, 0.0f, 0.0f, 0.0f};

// The texels of a texture that change what they are drawn over, in texels.
struct Footprint {
    bool known = false;
    int width = 0, height = 0;
    int notWhite[4] = {0, 0, 0, 0};  // x0, y0, x1, y1 (exclusive); empty when x0 >= x1
    int notBlack[4] = {0, 0, 0, 0};
};
std::vector<Footprint> footprints;

struct Run {
    DrawState state;
    std::vector<BatchVertex> vertices;
    PixelBox changes = NO_PIXELS;  // every pixel a quad of the run may change, colour or depth
};
std::vector<Run> runs;  // kept between frames, so that their vertex arrays are reused
std::size_t runCount = 0;
std::size_t vertexCount = 0;

// How far back a quad looks for a run to join: runs are few, but a frame of text is long.
constexpr std::size_t LOOK_BACK = 64;
// Quads per draw at most: their vertices are numbered in 16 bits.
constexpr std::size_t MAX_QUADS = 16384;

int viewport[4] = {0, 0, 0, 0};

// A program for each fill, each as short as its fill allows: a software rasteriser runs
// every branch of a shader and interpolates every varying on every pixel, and a shader that
// can discard loses the early depth test, so one program with a branch per fill costs each
// pixel what the costliest fill costs.
GLuint programs[4] = {};
// The vertices go into one buffer, made once and grown when a frame needs more, that the
// vertex layout points into from the start: a frame uploads into it and sets nothing else.
GLuint vertexBuffer = 0;
std::size_t vertexBufferBytes = 0;
std::vector<BatchVertex> staging;

// What WebGL has now, so that a run sets only what differs.
DrawState applied;
bool appliedKnown = false;
bool functionKnown = false;
uint32_t boundTexture = 0;  // bound in WebGL

const char* const COLOUR_VERTEX_SHADER =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_colour;\n"
    "varying vec4 v_colour;\n"
    "void main() {\n"
    "  gl_Position = a_position;\n"
    "  v_colour = a_colour;\n"
    "}\n";

const char* const TEXTURED_VERTEX_SHADER =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_colour;\n"
    "varying vec2 v_texCoord;\n"
    "varying vec4 v_colour;\n"
    "void main() {\n"
    "  gl_Position = a_position;\n"
    "  v_texCoord = a_texCoord;\n"
    "  v_colour = a_colour;\n"
    "}\n";

// The colour; the texel times the colour; the colour where the glyph is set; the texel (a
// white quad's: times 1.0 it is the same).
const char* const FRAGMENT_SHADERS[4] = {
    "precision mediump float;\n"
    "varying vec4 v_colour;\n"
    "void main() { gl_FragColor = v_colour; }\n",

    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "varying vec2 v_texCoord;\n"
    "varying vec4 v_colour;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_colour; }\n",

    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "varying vec2 v_texCoord;\n"
    "varying vec4 v_colour;\n"
    "void main() {\n"
    "  if (texture2D(u_texture, v_texCoord).a < 0.5) discard;\n"
    "  gl_FragColor = v_colour;\n"
    "}\n",

    "precision mediump float;\n"
    "uniform sampler2D u_texture;\n"
    "varying vec2 v_texCoord;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n",
};

const char* const TEXEL_VERTEX_SHADER =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  gl_Position = a_position;\n"
    "  v_texCoord = a_texCoord;\n"
    "}\n";

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

void bindNow(uint32_t texture) {
    if (texture == boundTexture) return;
    emscripten_glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture = texture;
}

void setEnabled(GLenum capability, bool on) {
    if (on)
        emscripten_glEnable(capability);
    else
        emscripten_glDisable(capability);
}

void apply(const DrawState& state) {
    if (!appliedKnown || state.fill != applied.fill) emscripten_glUseProgram(programs[static_cast<int>(state.fill)]);
    if (state.fill != Fill::Colour) bindNow(state.texture);
    if (!appliedKnown || state.blend != applied.blend) setEnabled(GL_BLEND, state.blend);
    if (!appliedKnown || state.depthTest != applied.depthTest) setEnabled(GL_DEPTH_TEST, state.depthTest);
    // Blending off keeps the function WebGL has.
    const bool setFunction = state.blend && (!functionKnown || state.blendSource != applied.blendSource ||
                                             state.blendDestination != applied.blendDestination);
    if (setFunction) emscripten_glBlendFunc(state.blendSource, state.blendDestination);
    const uint32_t source = applied.blendSource;
    const uint32_t destination = applied.blendDestination;
    applied = state;
    if (!state.blend) {
        applied.blendSource = source;
        applied.blendDestination = destination;
    }
    functionKnown = functionKnown || setFunction;
    appliedKnown = true;
}

float windowX(const BatchVertex& v) {
    return (v.x / v.w + 1.0f) * 0.5f * static_cast<float>(viewport[2]) + static_cast<float>(viewport[0]);
}
float windowY(const BatchVertex& v) {
    return (v.y / v.w + 1.0f) * 0.5f * static_cast<float>(viewport[3]) + static_cast<float>(viewport[1]);
}

// The pixels the quad covers, a pixel wider all round than its corners.
PixelBox quadBox(const BatchVertex quad[4]) {
    PixelBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 4; ++i) {
        box.x0 = std::min(box.x0, windowX(quad[i]));
        box.x1 = std::max(box.x1, windowX(quad[i]));
        box.y0 = std::min(box.y0, windowY(quad[i]));
        box.y1 = std::max(box.y1, windowY(quad[i]));
    }
    return PixelBox{box.x0 - 1.0f, box.y0 - 1.0f, box.x1 + 1.0f, box.y1 + 1.0f};
}

// The part of a parallelogram quad, with texture coordinates along its sides, that shows
// the texels of box (grown by a texel for the filtering): the box of where those texels land.
// The whole quad when its corners or coordinates are laid out any other way.
PixelBox texelsBox(const BatchVertex q[4], const int texels[4], const Footprint& footprint) {
    const PixelBox whole = quadBox(q);
    if (texels[0] >= texels[2] || texels[1] >= texels[3]) return NO_PIXELS;
    const bool sides = q[0].t == q[1].t && q[1].s == q[2].s && q[2].t == q[3].t && q[3].s == q[0].s &&
                       q[0].s != q[1].s && q[0].t != q[3].t;
    float wx[4], wy[4];
    for (int i = 0; i < 4; ++i) {
        wx[i] = windowX(q[i]);
        wy[i] = windowY(q[i]);
    }
    const bool parallelogram = std::abs((wx[0] + wx[2]) - (wx[1] + wx[3])) < 0.01f &&
                               std::abs((wy[0] + wy[2]) - (wy[1] + wy[3])) < 0.01f;
    if (!sides || !parallelogram) return whole;
    const float s0 = static_cast<float>(texels[0] - 1) / static_cast<float>(footprint.width);
    const float s1 = static_cast<float>(texels[2] + 1) / static_cast<float>(footprint.width);
    const float t0 = static_cast<float>(texels[1] - 1) / static_cast<float>(footprint.height);
    const float t1 = static_cast<float>(texels[3] + 1) / static_cast<float>(footprint.height);
    PixelBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (float s : {s0, s1}) {
        for (float t : {t0, t1}) {
            // Along the side 0-1 by s, along the side 0-3 by t.
            const float a = (s - q[0].s) / (q[1].s - q[0].s);
            const float b = (t - q[0].t) / (q[3].t - q[0].t);
            const float x = wx[0] + a * (wx[1] - wx[0]) + b * (wx[3] - wx[0]);
            const float y = wy[0] + a * (wy[1] - wy[0]) + b * (wy[3] - wy[0]);
            box.x0 = std::min(box.x0, x);
            box.x1 = std::max(box.x1, x);
            box.y0 = std::min(box.y0, y);
            box.y1 = std::max(box.y1, y);
        }
    }
    box = PixelBox{std::max(box.x0 - 1.0f, whole.x0), std::max(box.y0 - 1.0f, whole.y0),
                   std::min(box.x1 + 1.0f, whole.x1), std::min(box.y1 + 1.0f, whole.y1)};
    return box.empty() ? NO_PIXELS : box;
}

bool white(const BatchVertex quad[4]) {
    for (int i = 0; i < 4; ++i)
        if (quad[i].red != 1.0f || quad[i].green != 1.0f || quad[i].blue != 1.0f) return false;
    return true;
}

// The pixels drawing the quad can change. A mask that multiplies keeps the pixels under its
// white texels, a picture that adds keeps those under its black ones; without the depth
// test nothing is written to the depth buffer.
PixelBox changedPixels(const DrawState& state, const BatchVertex quad[4]) {
    const bool texture = state.fill == Fill::Texture || state.fill == Fill::Texel;
    if (state.depthTest || !state.blend || !texture || state.texture >= footprints.size())
        return quadBox(quad);
    const Footprint& footprint = footprints[state.texture];
    if (!footprint.known) return quadBox(quad);
    if (state.blendSource == GL_DST_COLOR && state.blendDestination == GL_ZERO && white(quad))
        return texelsBox(quad, footprint.notWhite, footprint);
    if (state.blendSource == GL_ONE && state.blendDestination == GL_ONE)
        return texelsBox(quad, footprint.notBlack, footprint);
    return quadBox(quad);
}

void append(Run& run, const BatchVertex quad[4], const PixelBox& changes) {
    run.vertices.insert(run.vertices.end(), quad, quad + 4);
    run.changes.add(changes);
    vertexCount += 4;
}

// Grows the vertex buffer to hold bytes; the layout points into the buffer, whatever its size.
void reserveVertexBytes(std::size_t bytes) {
    if (vertexBufferBytes >= bytes) return;
    std::size_t size = 16384;
    while (size < bytes) size *= 2;
    emscripten_glBufferData(GL_ARRAY_BUFFER_WEBGL, static_cast<long>(size), nullptr, GL_DYNAMIC_DRAW_WEBGL);
    vertexBufferBytes = size;
}

}  // namespace

void startBatching() {
    const char* const vertexShaders[4] = {COLOUR_VERTEX_SHADER, TEXTURED_VERTEX_SHADER, TEXTURED_VERTEX_SHADER,
                                          TEXEL_VERTEX_SHADER};
    for (int fill = 0; fill < 4; ++fill) {
        const GLuint program = emscripten_glCreateProgram();
        emscripten_glAttachShader(program, compile(GL_VERTEX_SHADER_WEBGL, vertexShaders[fill]));
        emscripten_glAttachShader(program, compile(GL_FRAGMENT_SHADER_WEBGL, FRAGMENT_SHADERS[fill]));
        emscripten_glBindAttribLocation(program, 0, "a_position");
        emscripten_glBindAttribLocation(program, 1, "a_texCoord");
        emscripten_glBindAttribLocation(program, 2, "a_colour");
        emscripten_glLinkProgram(program);
        programs[fill] = program;
        // The sampler reads texture unit 0, as every program's uniforms start at 0.
    }

    // Every quad is two triangles, 0-1-2 and 0-2-3, numbered once for all.
    std::vector<uint16_t> indices(MAX_QUADS * 6);
    for (std::size_t q = 0; q < MAX_QUADS; ++q) {
        const uint16_t v = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                  v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    GLuint indexBuffer = 0;
    emscripten_glGenBuffers(1, &indexBuffer);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER_WEBGL, indexBuffer);
    emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER_WEBGL, static_cast<long>(indices.size() * sizeof(uint16_t)),
                            indices.data(), GL_STATIC_DRAW_WEBGL);
    emscripten_glGenBuffers(1, &vertexBuffer);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER_WEBGL, vertexBuffer);
    vertexBufferBytes = 0;
    reserveVertexBytes(1);
    const GLsizei stride = sizeof(BatchVertex);
    emscripten_glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<const void*>(offsetof(BatchVertex, x)));
    emscripten_glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<const void*>(offsetof(BatchVertex, s)));
    emscripten_glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<const void*>(offsetof(BatchVertex, red)));
    emscripten_glEnableVertexAttribArray(0);
    emscripten_glEnableVertexAttribArray(1);
    emscripten_glEnableVertexAttribArray(2);
    appliedKnown = false;
    functionKnown = false;
}

void batchQuad(const DrawState& given, const BatchVertex quad[4]) {
    if (vertexCount + 4 > MAX_QUADS * 4) flushBatch();
    DrawState state = given;
    if (state.fill == Fill::Texture && white(quad) && quad[0].alpha == 1.0f && quad[1].alpha == 1.0f &&
        quad[2].alpha == 1.0f && quad[3].alpha == 1.0f)
        state.fill = Fill::Texel;
    const PixelBox changes = changedPixels(state, quad);
    // The latest run of this state that nothing drawn since overlaps.
    const std::size_t oldest = runCount > LOOK_BACK ? runCount - LOOK_BACK : 0;
    for (std::size_t i = runCount; i-- > oldest;) {
        Run& run = runs[i];
        if (run.state == state) {
            append(run, quad, changes);
            return;
        }
        if (run.changes.meets(changes)) break;
    }
    if (runCount == runs.size()) runs.emplace_back();
    Run& run = runs[runCount++];
    run.state = state;
    run.vertices.clear();
    run.changes = NO_PIXELS;
    append(run, quad, changes);
}

void flushBatch() {
    if (runCount == 0) return;
    staging.clear();
    for (std::size_t i = 0; i < runCount; ++i) staging.insert(staging.end(), runs[i].vertices.begin(), runs[i].vertices.end());
    reserveVertexBytes(staging.size() * sizeof(BatchVertex));
    emscripten_glBufferSubData(GL_ARRAY_BUFFER_WEBGL, 0, static_cast<long>(staging.size() * sizeof(BatchVertex)),
                               staging.data());
    std::size_t first = 0;
    for (std::size_t i = 0; i < runCount; ++i) {
        apply(runs[i].state);
        const std::size_t quads = runs[i].vertices.size() / 4;
        emscripten_glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT,
                                  reinterpret_cast<const void*>(first / 4 * 6 * sizeof(uint16_t)));
        first += runs[i].vertices.size();
    }
    runCount = 0;
    vertexCount = 0;
}

// The software GPU of many browsers prepares each combination of fill, blending and depth
// test the first time it draws with it, which can hold a frame up for a tenth of a second:
// each is drawn once here, on a pixel, before the first frame, which clears it.
void warmUpBatching() {
    GLuint textures[2];
    emscripten_glGenTextures(2, textures);
    const uint8_t white[2 * 2 * 3] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const GLenum formats[2] = {GL_RGB, GL_ALPHA};
    const GLint filters[2] = {GL_LINEAR, GL_NEAREST};
    for (int i = 0; i < 2; ++i) {
        bindNow(textures[i]);
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filters[i]);
        emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filters[i]);
        emscripten_glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(formats[i]), 2, 2, 0, formats[i],
                                GL_UNSIGNED_BYTE, white);
    }
    const float x0 = -1.0f, x1 = -1.0f + 2.0f / static_cast<float>(std::max(viewport[2], 1));
    const float y0 = -1.0f, y1 = -1.0f + 2.0f / static_cast<float>(std::max(viewport[3], 1));
    const BatchVertex pixel[4] = {{x0, y0, 0, 1, 0, 0, 1, 1, 1, 1},
                                  {x1, y0, 0, 1, 1, 0, 1, 1, 1, 1},
                                  {x1, y1, 0, 1, 1, 1, 1, 1, 1, 1},
                                  {x0, y1, 0, 1, 0, 1, 1, 1, 1, 1}};
    const uint32_t blends[3][2] = {{0, 0}, {GL_DST_COLOR, GL_ZERO}, {GL_ONE, GL_ONE}};
    for (Fill fill : {Fill::Colour, Fill::Texture, Fill::Glyph, Fill::Texel}) {
        for (const auto& blend : blends) {
            for (bool depthTest : {false, true}) {
                DrawState state;
                state.fill = fill;
                state.texture = fill == Fill::Glyph ? textures[1] : textures[0];
                state.blend = blend[0] != 0;
                state.blendSource = blend[0];
                state.blendDestination = blend[1];
                state.depthTest = depthTest;
                // A run each: the same quad in one run would be one draw.
                if (runCount == runs.size()) runs.emplace_back();
                Run& run = runs[runCount++];
                run.state = state;
                run.vertices.clear();
                run.changes = NO_PIXELS;
                append(run, pixel, NO_PIXELS);
            }
        }
    }
    flushBatch();
    emscripten_glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    emscripten_glDeleteTextures(2, textures);
    boundTexture = 0;
}

void batchViewport(int x, int y, int width, int height) {
    flushBatch();
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = width;
    viewport[3] = height;
    emscripten_glViewport(x, y, width, height);
}

void bindTextureNow(uint32_t texture) { bindNow(texture); }

void noteTextureFootprint(uint32_t texture, int width, int height, const uint8_t* rgb, int rowBytes) {
    if (texture >= footprints.size()) footprints.resize(texture + 1);
    Footprint& footprint = footprints[texture];
    footprint = Footprint{};
    if (rgb == nullptr || width <= 0 || height <= 0) return;
    footprint.known = true;
    footprint.width = width;
    footprint.height = height;
    int* boxes[2] = {footprint.notWhite, footprint.notBlack};
    for (int* box : boxes) {
        box[0] = width;
        box[1] = height;
        box[2] = 0;
        box[3] = 0;
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgb + static_cast<std::ptrdiff_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const uint8_t* texel = row + 3 * x;
            const bool isWhite = texel[0] == 255 && texel[1] == 255 && texel[2] == 255;
            const bool isBlack = texel[0] == 0 && texel[1] == 0 && texel[2] == 0;
            for (int which = 0; which < 2; ++which) {
                if (which == 0 ? isWhite : isBlack) continue;
                int* box = boxes[which];
                box[0] = std::min(box[0], x);
                box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x + 1);
                box[3] = std::max(box[3], y + 1);
            }
        }
    }
}

void forgetTextureFootprint(uint32_t texture) {
    if (texture < footprints.size()) footprints[texture] = Footprint{};
}
