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
  const realFrame = window.requestAnimationFrame.bind(window);
  performance.now = () => now;
  window.requestAnimationFrame = (callback) => realFrame(() => {
    if (frames >= holdAt) {
      held.push(callback);
      return;
    }
    frames += 1;
    now += STEP;
    callback(now);
  });
  window.steppedClock = {
    frames: () => frames,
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
