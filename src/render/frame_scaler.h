// SPDX-License-Identifier: GPL-3.0-or-later
// The 800 x 600 frame drawn as always, into a target of its own, then shown on a screen of
// any size: as large as fits, its 4:3 shape kept, black bars on the rest.
#pragma once

#include "render/scaling.h"

struct ScreenRect {
    int x, y, width, height;  // pixels, origin at the bottom left
    bool operator==(const ScreenRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// Where the frame goes on a drawable of the given size: the largest 4:3 rectangle that fits,
// centred. Empty on an empty drawable.
ScreenRect fitFrame(int drawableWidth, int drawableHeight);

// Where the frame goes with the given scaling: Integer takes the largest whole multiple of
// 800 x 600 that fits, centred, and fitFrame where not even one fits; the others fitFrame.
ScreenRect placeFrame(Scaling scaling, int drawableWidth, int drawableHeight);

// Finds an OpenGL entry point by name, as the platform's context offers it.
using GLProcLookup = void* (*)(const char* name);

class FrameScaler {
public:
    // Makes the target with the context current: a framebuffer object where the context has
    // them (and allowFramebufferObject), else the frame is drawn in the back buffer's
    // bottom-left corner and copied into a texture. False when neither can be made.
    bool start(GLProcLookup lookup, bool allowFramebufferObject = true);
    // Directs the frame's drawing into the target, with the frame's 800 x 600 viewport.
    void beginFrame();
    // Shows the frame on the window's own buffer of the given size, scaled into placeFrame,
    // black around it: filtered linearly (Smooth, and Integer where no whole multiple fits) or
    // each pixel the nearest of the frame's. At a scale of 1 the pixels are the frame's own. The OpenGL state the
    // frame's drawing carries from one frame to the next is left as it was.
    void present(int drawableWidth, int drawableHeight);
    // Releases the target; the context must still be current.
    void stop();
    // How the next frames are scaled; Smooth until set.
    void setScaling(Scaling scaling) { scaling_ = scaling; }
    Scaling scaling() const { return scaling_; }

    bool active() const { return texture_ != 0; }
    bool usesFramebufferObject() const { return framebuffer_ != 0; }

private:
    unsigned texture_ = 0;
    unsigned framebuffer_ = 0;
    unsigned depthBuffer_ = 0;
    int targetWidth_ = 0;  // the frame's size where the context takes any size, else 1024 x 1024
    int targetHeight_ = 0;
    Scaling scaling_ = Scaling::Smooth;
};
