// SPDX-License-Identifier: GPL-3.0-or-later
// Injected before the page's own scripts by the frame tests: the page's clock moves only with
// the frames, STEP milliseconds a frame, so frame N always shows the game at the same time
// and two builds can be compared picture for picture. The test holds the frames at a given
// count (the last one stays on screen), acts, and lets them go on.
(() => {
  const STEP = 50;  // under the game's 60 ms clamp of one update
  let now = 0;
  let frames = 0;
  let holdAt = Infinity;
  let held = [];
  // The longest wait for a frame in real time, ms, and its number: from the start of the
  // frame before (not held between) to the start of this one.
  let longest = [0, 0];
  let lastStart = null;
  const realFrame = window.requestAnimationFrame.bind(window);
  const realNow = performance.now.bind(performance);
  performance.now = () => now;
  window.requestAnimationFrame = (callback) => realFrame(() => {
    if (frames >= holdAt) {
      held.push(callback);
      lastStart = null;
      return;
    }
    frames += 1;
    now += STEP;
    const start = realNow();
    if (lastStart !== null && start - lastStart > longest[0]) longest = [start - lastStart, frames];
    lastStart = start;
    callback(now);
  });
  window.steppedClock = {
    frames: () => frames,
    longest: () => longest,
    // Runs up to frame n and holds there; true once it is reached.
    runTo: (n) => {
      holdAt = n;
      const waiting = held;
      held = [];
      waiting.forEach((callback) => window.requestAnimationFrame(callback));
      return frames >= n;
    },
  };
})();
