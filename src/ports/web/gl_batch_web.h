// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's drawing: quads collected into runs of one state each and drawn with WebGL,
// one draw per run, when the frame ends or something outside the runs needs the picture
// (a clear, a new texture, a new viewport). A quad joins an earlier run of its state when
// nothing drawn since touches the pixels it changes, so the frame's picture is the same as
// drawing every quad in its turn.
#pragma once

#include <cstdint>

// How a quad's pixels get their colour.
enum class Fill : uint8_t {
    Colour,   // the vertex colour
    Texture,  // the texture's texel times the vertex colour
    Glyph,    // the vertex colour where the glyph texture's texel is set, nothing elsewhere
    Texel,    // the texel alone: the batcher's own for a Texture quad whose colour is white
};

struct DrawState {
    Fill fill = Fill::Colour;
    uint32_t texture = 0;  // for Texture and Glyph
    bool blend = false;
    uint32_t blendSource = 0;  // GL_ONE / GL_ZERO ..., when blending
    uint32_t blendDestination = 0;
    bool depthTest = false;

    bool operator==(const DrawState& other) const {
        return fill == other.fill && texture == other.texture && blend == other.blend &&
               (!blend || (blendSource == other.blendSource && blendDestination == other.blendDestination)) &&
               depthTest == other.depthTest;
    }
};

// A vertex as the shader takes it: already transformed to clip coordinates.
struct BatchVertex {
    float x, y, z, w;
    float s, t;
    float red, green, blue, alpha;
};

// Compiles the programs and makes the buffers: once the canvas has its context.
void startBatching();

// Draws a pixel with each state the game draws with, and clears it: the first frames then
// find their GPU ready. Once the viewport is set.
void warmUpBatching();

// Draws the quad (vertices in order round it, split as 0-1-2 and 0-2-3) with the state.
void batchQuad(const DrawState& state, const BatchVertex quad[4]);

// Draws every quad collected, in runs; the GL state is left as the batcher set it.
void flushBatch();

// The viewport the clip coordinates map onto; a change draws what was collected first.
void batchViewport(int x, int y, int width, int height);

// Where a texture's picture can change what it is drawn over: the box of its texels that are
// not white (a mask multiplying what is under it) and that of those not black (a picture
// added to it). Unknown textures count as changing everywhere.
void noteTextureFootprint(uint32_t texture, int width, int height, const uint8_t* rgb, int rowBytes);
void forgetTextureFootprint(uint32_t texture);

// Binds the texture in WebGL, for a call that passes straight to it (parameters, uploads).
void bindTextureNow(uint32_t texture);
