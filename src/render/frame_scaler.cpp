// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/frame_scaler.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gl_window.h"  // FRAME_WIDTH, FRAME_HEIGHT

#ifndef GL_FRAMEBUFFER
#define GL_FRAMEBUFFER 0x8D40
#define GL_RENDERBUFFER 0x8D41
#define GL_COLOR_ATTACHMENT0 0x8CE0
#define GL_DEPTH_ATTACHMENT 0x8D00
#define GL_FRAMEBUFFER_COMPLETE 0x8CD5
#endif
#ifndef GL_DEPTH_COMPONENT24
#define GL_DEPTH_COMPONENT24 0x81A6
#endif

#ifndef APIENTRY
#define APIENTRY
#endif

namespace {

// A power of two on each side, for a context without textures of other sizes.
constexpr int POWER_OF_TWO_SIZE = 1024;

// The framebuffer-object calls, the same under their GL 3.0 and their EXT names.
struct FramebufferCalls {
    void(APIENTRY* genFramebuffers)(GLsizei, GLuint*);
    void(APIENTRY* deleteFramebuffers)(GLsizei, const GLuint*);
    void(APIENTRY* bindFramebuffer)(GLenum, GLuint);
    void(APIENTRY* framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint);
    GLenum(APIENTRY* checkFramebufferStatus)(GLenum);
    void(APIENTRY* genRenderbuffers)(GLsizei, GLuint*);
    void(APIENTRY* deleteRenderbuffers)(GLsizei, const GLuint*);
    void(APIENTRY* bindRenderbuffer)(GLenum, GLuint);
    void(APIENTRY* renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void(APIENTRY* framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
};
FramebufferCalls fbo;

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at != nullptr; at = std::strstr(at + length, name)) {
        const bool startsWord = at == all || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

template <typename Call>
bool find(GLProcLookup lookup, Call& call, const char* name, const char* suffix) {
    char full[64];
    std::strcpy(full, name);
    std::strcat(full, suffix);
    call = reinterpret_cast<Call>(lookup(full));
    return call != nullptr;
}

// GL 3.0 has them under their plain names; older contexts may have the extension.
bool loadFramebufferCalls(GLProcLookup lookup) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* suffix = nullptr;
    if (version != nullptr && std::atoi(version) >= 3) {
        suffix = "";
    } else if (hasExtension("GL_ARB_framebuffer_object")) {
        suffix = "";
    } else if (hasExtension("GL_EXT_framebuffer_object")) {
        suffix = "EXT";
    } else {
        return false;
    }
    return find(lookup, fbo.genFramebuffers, "glGenFramebuffers", suffix) &&
           find(lookup, fbo.deleteFramebuffers, "glDeleteFramebuffers", suffix) &&
           find(lookup, fbo.bindFramebuffer, "glBindFramebuffer", suffix) &&
           find(lookup, fbo.framebufferTexture2D, "glFramebufferTexture2D", suffix) &&
           find(lookup, fbo.checkFramebufferStatus, "glCheckFramebufferStatus", suffix) &&
           find(lookup, fbo.genRenderbuffers, "glGenRenderbuffers", suffix) &&
           find(lookup, fbo.deleteRenderbuffers, "glDeleteRenderbuffers", suffix) &&
           find(lookup, fbo.bindRenderbuffer, "glBindRenderbuffer", suffix) &&
           find(lookup, fbo.renderbufferStorage, "glRenderbufferStorage", suffix) &&
           find(lookup, fbo.framebufferRenderbuffer, "glFramebufferRenderbuffer", suffix);
}

// OpenGL 2.0 takes textures of any size; before it, only with the extension. A target of the
// frame's own size saves the driver about 4.6 MB of colour and depth it would never use.
bool takesAnyTextureSize() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return (version != nullptr && std::atoi(version) >= 2) || hasExtension("GL_ARB_texture_non_power_of_two");
}

}  // namespace

ScreenRect fitFrame(int w, int h) {
    if (w <= 0 || h <= 0) return ScreenRect{0, 0, 0, 0};
    // Wider than 4:3: full height, bars left and right; otherwise full width, bars above
    // and below. Rounded to the nearest pixel.
    long long frameW = w;
    long long frameH = h;
    if (static_cast<long long>(w) * FRAME_HEIGHT > static_cast<long long>(h) * FRAME_WIDTH) {
        frameW = (static_cast<long long>(h) * FRAME_WIDTH + FRAME_HEIGHT / 2) / FRAME_HEIGHT;
    } else {
        frameH = (static_cast<long long>(w) * FRAME_HEIGHT + FRAME_WIDTH / 2) / FRAME_WIDTH;
    }
    const int fw = static_cast<int>(frameW);
    const int fh = static_cast<int>(frameH);
    return ScreenRect{(w - fw) / 2, (h - fh) / 2, fw, fh};
}

ScreenRect placeFrame(Scaling scaling, int w, int h) {
    if (scaling != Scaling::Integer || w < FRAME_WIDTH || h < FRAME_HEIGHT) return fitFrame(w, h);
    const int times = std::min(w / FRAME_WIDTH, h / FRAME_HEIGHT);
    const int fw = FRAME_WIDTH * times;
    const int fh = FRAME_HEIGHT * times;
    return ScreenRect{(w - fw) / 2, (h - fh) / 2, fw, fh};
}

bool FrameScaler::start(GLProcLookup lookup, bool allowFramebufferObject) {
    stop();
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    const bool frameSized = takesAnyTextureSize();
    targetWidth_ = frameSized ? FRAME_WIDTH : POWER_OF_TWO_SIZE;
    targetHeight_ = frameSized ? FRAME_HEIGHT : POWER_OF_TWO_SIZE;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Four bytes a texel: software drivers draw into that layout directly, while a three-byte
    // target made every frame about twice as slow under Mesa's llvmpipe.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, targetWidth_, targetHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
        return false;
    }

    if (allowFramebufferObject && lookup != nullptr && loadFramebufferCalls(lookup)) {
        fbo.genFramebuffers(1, &framebuffer_);
        fbo.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        fbo.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        // The frame relies on its depth buffer (the banners over the field).
        fbo.genRenderbuffers(1, &depthBuffer_);
        fbo.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        fbo.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, targetWidth_, targetHeight_);
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        const bool complete = fbo.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        fbo.bindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            fbo.deleteFramebuffers(1, &framebuffer_);
            fbo.deleteRenderbuffers(1, &depthBuffer_);
            framebuffer_ = depthBuffer_ = 0;
        }
    }
    glGetError();  // a refused framebuffer object leaves the copy, which needs nothing more
    return true;
}

void FrameScaler::beginFrame() {
    if (!active()) return;
    if (framebuffer_ != 0) fbo.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, FRAME_WIDTH, FRAME_HEIGHT);
}

void FrameScaler::present(int drawableWidth, int drawableHeight) {
    if (!active()) return;
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glPushAttrib(GL_ALL_ATTRIB_BITS);

    glBindTexture(GL_TEXTURE_2D, texture_);
    if (framebuffer_ != 0) {
        fbo.bindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, FRAME_WIDTH, FRAME_HEIGHT);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LIGHTING);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, drawableWidth, 0.0, drawableHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    const ScreenRect to = placeFrame(scaling_, drawableWidth, drawableHeight);
    const bool exact = to.width == FRAME_WIDTH && to.height == FRAME_HEIGHT;
    const bool wholeMultiple = to.width >= FRAME_WIDTH && to.width % FRAME_WIDTH == 0 && to.height % FRAME_HEIGHT == 0;
    const bool nearest = exact || scaling_ == Scaling::Sharp || (scaling_ == Scaling::Integer && wholeMultiple);
    // Nearest, each screen pixel takes the texel under its centre, the frame's edge texels
    // whole. Filtered, the texture is read from the centre of the first texel to the centre of
    // the last, so that linear filtering never reaches past the frame's edge into the rest of
    // the target.
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const float inset = nearest ? 0.0f : 0.5f;
    const float targetW = static_cast<float>(targetWidth_);
    const float targetH = static_cast<float>(targetHeight_);
    const float u0 = inset / targetW;
    const float v0 = inset / targetH;
    const float u1 = (FRAME_WIDTH - inset) / targetW;
    const float v1 = (FRAME_HEIGHT - inset) / targetH;
    const float x0 = static_cast<float>(to.x);
    const float y0 = static_cast<float>(to.y);
    const float x1 = static_cast<float>(to.x + to.width);
    const float y1 = static_cast<float>(to.y + to.height);

    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2f(x1, y0);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y1);
    glTexCoord2f(u0, v1);
    glVertex2f(x0, y1);
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();  // the matrix mode, viewport, clear colour, colour and enables come back
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
}

void FrameScaler::stop() {
    if (framebuffer_ != 0) {
        fbo.bindFramebuffer(GL_FRAMEBUFFER, 0);
        fbo.deleteFramebuffers(1, &framebuffer_);
        fbo.deleteRenderbuffers(1, &depthBuffer_);
        framebuffer_ = depthBuffer_ = 0;
    }
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
        texture_ = 0;
    }
}
