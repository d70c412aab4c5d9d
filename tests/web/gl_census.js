// SPDX-License-Identifier: GPL-3.0-or-later
// Injected before the page's own scripts by the frame tests: counts the WebGL calls the page
// makes once its frames run, of two kinds a frame must not make. A call that answers (a get,
// a read, a finish) waits for the browser's GPU process to catch up with every frame queued
// before it, which under a software rasteriser can be seconds; one that makes or frees an
// object, or sizes a buffer or a texture anew, makes the GPU process allocate while it draws.
(() => {
  const proto = window.WebGLRenderingContext && WebGLRenderingContext.prototype;
  if (!proto) return;
  const waits = /^(get|is|read|finish|check)/;
  const makes = /^(create|delete|bufferData$|texImage2D$|renderbufferStorage$|compileShader$|linkProgram$)/;
  const counts = {};
  let framesStarted = false;
  const realFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => realFrame((t) => {
    framesStarted = true;
    callback(t);
  });
  for (const name of Object.getOwnPropertyNames(proto)) {
    const descriptor = Object.getOwnPropertyDescriptor(proto, name);
    if (!descriptor || typeof descriptor.value !== 'function' || name === 'isContextLost') continue;
    if (!waits.test(name) && !makes.test(name)) continue;
    const call = descriptor.value;
    proto[name] = function (...args) {
      if (framesStarted) counts[name] = (counts[name] || 0) + 1;
      return call.apply(this, args);
    };
  }
  // The calls of each kind made since the frames began: {name: count}.
  window.glCensus = () => counts;
})();
