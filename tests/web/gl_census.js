// SPDX-License-Identifier: GPL-3.0-or-later
// Injected before the page's own scripts by the browser tests: counts the WebGL calls the page
// makes once its frames run. Two kinds a frame must not make: a call that answers (a get, a
// read, a finish) waits for the browser's GPU process to catch up with every frame queued
// before it, which under a software rasteriser can be seconds; one that makes or frees an
// object, or sizes a buffer or a texture anew, makes the GPU process allocate while it draws.
// And every call, with the bytes it hands over, for the bench's census of a frame.
(() => {
  const proto = window.WebGLRenderingContext && WebGLRenderingContext.prototype;
  if (!proto) return;
  const waits = /^(get|is|read|finish|check)/;
  const makes = /^(create|delete|bufferData$|texImage2D$|renderbufferStorage$|compileShader$|linkProgram$)/;
  const counts = {};
  const calls = {};
  let bytes = 0;
  let frames = 0;
  let framesStarted = false;
  const realFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => realFrame((t) => {
    framesStarted = true;
    frames++;
    callback(t);
  });
  // The bytes an upload hands over: a typed array's, or what a size names.
  const sized = (value) => (value && value.byteLength !== undefined ? value.byteLength : 0);
  const uploads = {
    bufferData: (args) => (typeof args[1] === 'number' ? 0 : sized(args[1])),
    bufferSubData: (args) => sized(args[2]),
    texImage2D: (args) => sized(args[args.length - 1]),
    texSubImage2D: (args) => sized(args[args.length - 1]),
  };
  for (const name of Object.getOwnPropertyNames(proto)) {
    const descriptor = Object.getOwnPropertyDescriptor(proto, name);
    if (!descriptor || typeof descriptor.value !== 'function' || name === 'isContextLost') continue;
    const checked = waits.test(name) || makes.test(name);
    const upload = uploads[name];
    const call = descriptor.value;
    proto[name] = function (...args) {
      if (framesStarted) {
        if (checked) counts[name] = (counts[name] || 0) + 1;
        calls[name] = (calls[name] || 0) + 1;
        if (upload) bytes += upload(args);
      }
      return call.apply(this, args);
    };
  }
  // The calls of the two kinds made since the frames began: {name: count}.
  window.glCensus = () => counts;
  // Every call since the frames began, the bytes uploaded and the frames: take two and
  // subtract for a stretch of frames.
  window.glCalls = () => ({frames, bytes, calls: Object.assign({}, calls)});
})();
