// The page around the game: the options from the address, the download with its progress,
// the start on the first click, tap or key press (browsers allow sound only after one), full
// screen, the touch buttons, the messages and the end.
'use strict';

(function () {
  const element = (id) => document.getElementById(id);
  const start = element('start');
  const messages = element('messages');
  const said = [];  // what the program printed before the game could start
  // A touch screen gets its buttons and is asked to tap.
  const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;

  // "?skip-intro&mute&volume=50" is the command line "--skip-intro --mute --volume=50".
  function commandLine(search) {
    const words = [];
    for (const [name, value] of new URLSearchParams(search)) {
      words.push(value === '' ? '--' + name : '--' + name + '=' + value);
    }
    return words;
  }

  let optionsRead = false;
  let playable = false;
  let startAsked = false;
  let started = false;

  function startGame() {
    if (started) return;
    started = true;
    start.hidden = true;
    element('canvas').focus();
    Module._webStart();
  }

  // The first click, tap or key press starts the game, once the program is ready for it.
  function askToStart(event) {
    if (started || (optionsRead && !playable)) return;
    if (event.type === 'keydown' && isFullscreenKey(event)) return;
    event.preventDefault();
    startAsked = true;
    if (optionsRead && playable) startGame();
  }

  function isFullscreenKey(event) {
    return event.code === 'F11' || (event.code === 'Enter' && event.altKey);
  }

  // One change at a time: the presses that come while the browser changes the display
  // count as none, as on the desktop.
  let changingDisplay = false;

  function toggleFullscreen() {
    const screen = element('screen');
    if (changingDisplay) return;
    let change = null;
    if (document.fullscreenElement) {
      change = document.exitFullscreen();
    } else if (screen.requestFullscreen) {
      change = screen.requestFullscreen();
    }
    if (!change) return;
    changingDisplay = true;
    change.catch(() => {}).finally(() => { changingDisplay = false; });
  }

  // The sound's context may have been made before the player's gesture (a start asked for
  // while loading): any later key press, click or tap lets it play.
  function resumeSound() {
    const audio = window.Module && Module.trovenzaAudio;
    if (audio && audio.context && audio.context.state === 'suspended') audio.context.resume();
  }

  document.addEventListener('keydown', (event) => {
    if (isFullscreenKey(event) && !event.repeat) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    resumeSound();
    askToStart(event);
  }, true);
  document.addEventListener('mousedown', resumeSound, true);
  document.addEventListener('touchstart', resumeSound, {capture: true, passive: true});
  start.addEventListener('click', askToStart);
  element('fullscreen').addEventListener('click', toggleFullscreen);
  element('again').addEventListener('click', () => window.location.reload());

  // --- the touch buttons: each held by any number of fingers, all usable at once -----------

  // The keys they stand for, in the order of the program's bits (controls_web.cpp).
  const CONTROL_BITS = {left: 1, right: 2, boost: 4, fire: 8, pause: 16, playOn: 32};
  const fingers = new Map();  // button -> the pointers holding it
  let touchBits = 0;

  function holdButtons() {
    touchBits = 0;
    for (const [button, pointers] of fingers) {
      if (pointers.size) touchBits |= CONTROL_BITS[button.dataset.key];
    }
  }

  if (touch) {
    document.body.classList.add('touch');
    element('prompt').textContent = 'toca para empezar';
    for (const button of document.querySelectorAll('.pad button')) {
      fingers.set(button, new Set());
      const press = (event) => {
        event.preventDefault();
        fingers.get(button).add(event.pointerId);
        button.classList.add('held');
        holdButtons();
      };
      const release = (event) => {
        fingers.get(button).delete(event.pointerId);
        if (!fingers.get(button).size) button.classList.remove('held');
        holdButtons();
      };
      button.addEventListener('pointerdown', press);
      for (const kind of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(kind, release);
      button.addEventListener('contextmenu', (event) => event.preventDefault());
    }
    for (const pad of document.querySelectorAll('.pad')) pad.hidden = false;
  }

  // --- the download: the program, its code and its data, packed small ---------------------

  const progress = element('loading');
  const loaded = {};
  const sizes = {};

  function showProgress() {
    const total = Object.values(sizes).reduce((a, b) => a + b, 0);
    const done = Object.values(loaded).reduce((a, b) => a + b, 0);
    if (total) {
      progress.max = total;
      progress.value = Math.min(done, total);
    }
  }

  // The file's bytes, counted into the progress bar as they come.
  async function download(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    sizes[url] = Number(response.headers.get('Content-Length')) || 0;
    loaded[url] = 0;
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value);
      loaded[url] += value.length;
      if (!sizes[url]) sizes[url] = loaded[url];
      showProgress();
    }
    return new Blob(chunks);
  }

  // The data file is gzipped on the server's disk, whatever the server does, and inflated
  // here: its pictures are the same bytes after it.
  async function inflate(blob) {
    return new Response(blob.stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }

  async function load() {
    const [code, wasm, data] = await Promise.all(
        ['trovenza.js', 'trovenza.wasm', 'trovenza.data.gz'].map(download));
    Module.wasmBinary = await wasm.arrayBuffer();
    const unpacked = await inflate(data);
    Module.getPreloadedPackage = () => unpacked;
    const script = document.createElement('script');
    script.text = await code.text();
    document.body.appendChild(script);
    progress.hidden = true;
  }

  window.Module = {
    canvas: element('canvas'),
    arguments: commandLine(window.location.search),
    print: (text) => {
      said.push(text);
      console.log(text);
    },
    printErr: (text) => {
      said.push(text);
      console.warn(text);
    },
    onRuntimeInitialized: () => {
      said.length = 0;
    },
    setStatus: (text) => {
      element('status').textContent = text;
    },
    onOptionsRead: (canPlay) => {
      optionsRead = true;
      playable = canPlay;
      if (!canPlay) {
        start.hidden = true;
        messages.textContent = said.join('\n');
        return;
      }
      element('status').textContent = '';
      if (startAsked) startGame();
    },
    onFirstFrame: () => {
      console.log('trovenza: first frame');
    },
    onMessage: (caption, text) => {
      messages.textContent = caption + ': ' + text;
    },
    onControls: () => touchBits,
    // The game is over (Escape after the intro): a page cannot close itself. A run that ended
    // otherwise (a recording refused) says why under "Fin".
    onGameEnded: (exitCode) => {
      if (exitCode !== 0 && said.length > 0) messages.textContent = said.join('\n');
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      element('canvas').hidden = true;
      element('end').hidden = false;
      element('again').focus();
    },
  };

  // Offline after the first visit: the service worker keeps every file of the build. It is
  // registered once the page has its files, so that it finds them in the browser's cache.
  load().then(() => {
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  }, (error) => {
    element('status').textContent = 'The game could not be loaded: ' + error.message;
    console.error('trovenza: ' + error.message);
  });
})();
