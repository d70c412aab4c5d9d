// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: its words in the player's language (web/words.js), the start screen with the
// keys and the settings, the download with its progress, the start on the first click, tap or
// key press (browsers allow sound only after one), full screen, the touch buttons, the
// messages, the end, and another game in the same page.
'use strict';

(function () {
  const element = (id) => document.getElementById(id);
  const start = element('start');
  const messages = element('messages');
  const said = [];  // what the program printed before the game could start
  // A touch screen gets its buttons and is asked to tap.
  const touch = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
  // What the player keeps of a game (web/keepsakes.js fills these in): the command line of the
  // next game, the recording a game hands over, its first frame and its end (true when another
  // game is to start at once).
  const keepsakes = window.trovenzaKeepsakes = {
    commandLine: (words) => words,
    recording: () => {},
    firstFrame: () => {},
    gameEnded: () => false,
  };

  // --- the page's words (web/words.js): the kept language, else the browser's -----------

  const lang = window.trovenzaWords.lang;
  const words = window.trovenzaWords.words;

  function showWords() {
    document.documentElement.lang = lang;
    element('prompt').textContent = touch ? words.tap : words.click;
    for (const node of document.querySelectorAll('[data-text]')) node.textContent = words[node.dataset.text];
    for (const node of document.querySelectorAll('[data-label]')) {
      node.setAttribute('aria-label', words[node.dataset.label]);
      node.title = words[node.dataset.label];
    }
    element('fullscreen').title = lang === 'es' ? 'F11 o Alt+Intro' : 'F11 or Alt+Enter';
  }
  showWords();

  // --- the settings: the settings file's text, kept where the game keeps it -----------------

  const SETTINGS_KEY = 'trovenza.conf';

  function storedSettings() {
    try {
      return window.localStorage.getItem(SETTINGS_KEY) || '';
    } catch (e) {
      return '';
    }
  }

  // A "key = value" line as the game reads it; null for a blank line, a comment or another line.
  function settingsEntry(line) {
    line = line.replace(/\r$/, '');
    if (/[\x00-\x08\x0a-\x1f\x7f]/.test(line)) return null;
    const content = line.replace(/^[ \t]+|[ \t]+$/g, '');
    const equals = content.indexOf('=');
    if (content === '' || content[0] === '#' || equals < 0) return null;
    const key = content.slice(0, equals).replace(/[ \t]+$/, '');
    if (!/^[a-z0-9-]+$/.test(key)) return null;
    return {key: key, value: content.slice(equals + 1).replace(/^[ \t]+/, '')};
  }

  function lines(text) {
    const all = text.replace(/^\uFEFF/, '').split('\n');
    if (all[all.length - 1] === '') all.pop();
    return all;
  }

  // The value of the last line that sets key, as the game takes it; undefined without one.
  function setting(text, key) {
    let value;
    for (const line of lines(text)) {
      const entry = settingsEntry(line);
      if (entry && entry.key === key) value = entry.value;
    }
    return value;
  }

  // The start screen's keys, the player's own where the settings give an action another key:
  // the settings' names of the keys, each action's default beside a changed one.
  const DEFAULT_KEYS = {
    'key-left': 'Left', 'key-right': 'Right', 'key-boost': 'A', 'key-fire': 'Space',
    'key-continue': 'V', 'key-pause': 'P', 'key-mute': 'M', 'key-options': 'F1',
  };
  function showKeys() {
    const table = element('keys');
    while (table.rows.length) table.deleteRow(0);
    const text = storedSettings();
    for (const [keys, what, actions] of touch ? words.touchKeys : words.keys) {
      const own = (actions || []).map((action) => setting(text, action));
      const row = table.insertRow();
      row.insertCell().textContent = own.some((key) => key !== undefined)
        ? actions.map((action, i) => own[i] !== undefined ? own[i] : DEFAULT_KEYS[action]).join(' ')
        : keys;
      row.insertCell().textContent = what;
    }
  }
  showKeys();

  // As the game changes a setting: the last line that sets key is rewritten, or a line is
  // added at the end; every other byte stays as it was.
  function withSetting(text, key, value) {
    const bom = text.startsWith('\uFEFF') ? '\uFEFF' : '';
    const all = lines(text);
    for (let i = all.length - 1; i >= 0; --i) {
      const entry = settingsEntry(all[i]);
      if (!entry || entry.key !== key) continue;
      if (entry.value === value) return text;
      all[i] = key + ' = ' + value + (all[i].endsWith('\r') ? '\r' : '');
      return bom + all.join('\n') + (text === '' || text.endsWith('\n') ? '\n' : '');
    }
    return text + (text === '' || text.endsWith('\n') ? '' : '\n') + key + ' = ' + value + '\n';
  }

  // Read again before each change: the game, or another tab, may have changed another line.
  function keepSetting(key, value) {
    try {
      const text = storedSettings();
      const changed = withSetting(text, key, value);
      if (changed !== text) window.localStorage.setItem(SETTINGS_KEY, changed);
    } catch (e) {
      console.warn('trovenza: the setting ' + key + ' is not kept: ' + e);
    }
  }

  const isOn = (value) => ['on', 'yes', 'true', '1'].includes(value);

  function showSettings() {
    const text = storedSettings();
    const volume = Number(setting(text, 'volume'));
    element('set-skip-intro').checked = isOn(setting(text, 'skip-intro'));
    element('set-volume').value = /^\d+$/.test(setting(text, 'volume') || '') && volume <= 100 ? volume : 100;
    element('volume-value').textContent = element('set-volume').value;
    element('set-sound').checked = !isOn(setting(text, 'mute'));
    element('set-fullscreen').checked = ['fullscreen', 'mode-switch'].includes(setting(text, 'display'));
    showTouchLayout(text);
  }

  // The touch buttons' size, in three steps (medium the one they always had), and the
  // left-handed layout, with the buttons that move on the right and those that fire on the left.
  const TOUCH_SIZES = ['small', 'medium', 'large'];

  function showTouchLayout(text) {
    const size = TOUCH_SIZES.includes(setting(text, 'touch-size')) ? setting(text, 'touch-size') : 'medium';
    const left = setting(text, 'touch-hand') === 'left';
    for (const choice of document.querySelectorAll('input[name=touch-size]')) choice.checked = choice.value === size;
    element('set-left-handed').checked = left;
    document.body.classList.toggle('touch-small', size === 'small');
    document.body.classList.toggle('touch-large', size === 'large');
    document.body.classList.toggle('left-handed', left);
  }
  showSettings();
  // Another tab, or its game, changed them: the start screen shows what the game will read.
  window.addEventListener('storage', (event) => {
    if (event.key === SETTINGS_KEY || event.key === null) {
      showSettings();
      showKeys();
    }
  });

  // --- the scaling: the canvas scaled as --scaling asks -------------------------------------

  // smooth leaves the browser's filter, as the page always had it; sharp takes the nearest
  // pixels; integer gives the canvas the largest whole multiple of 800 x 600 CSS pixels that
  // fits, nearest pixels too, and leaves it as smooth where not even one fits. The address's
  // ?scaling= goes over the settings, as a command line does; the game's options screen goes
  // over both while its game runs.
  let scalingChosen = null;
  function applyScaling() {
    const asked = new URLSearchParams(window.location.search).get('scaling');
    const mode = scalingChosen !== null ? scalingChosen
                 : asked !== null ? asked : setting(storedSettings(), 'scaling');
    const canvas = element('canvas');
    const screen = element('screen');
    const times = Math.min(Math.floor(screen.clientWidth / 800), Math.floor(screen.clientHeight / 600));
    const whole = mode === 'integer' && times >= 1;
    canvas.style.imageRendering = mode === 'sharp' || whole ? 'pixelated' : '';
    canvas.style.width = whole ? 800 * times + 'px' : '';
    canvas.style.height = whole ? 600 * times + 'px' : '';
  }
  applyScaling();
  window.addEventListener('resize', applyScaling);
  document.addEventListener('fullscreenchange', applyScaling);
  window.addEventListener('storage', (event) => {
    if (event.key === SETTINGS_KEY || event.key === null) applyScaling();
  });

  const onOff = (on) => (on ? 'on' : 'off');
  element('set-skip-intro').addEventListener('change', (event) => keepSetting('skip-intro', onOff(event.target.checked)));
  element('set-sound').addEventListener('change', (event) => keepSetting('mute', onOff(!event.target.checked)));
  element('set-fullscreen').addEventListener('change',
      (event) => keepSetting('display', event.target.checked ? 'fullscreen' : 'window'));
  element('set-volume').addEventListener('input', (event) => {
    element('volume-value').textContent = event.target.value;
  });
  element('set-volume').addEventListener('change', (event) => keepSetting('volume', event.target.value));
  for (const choice of document.querySelectorAll('input[name=touch-size]')) {
    choice.addEventListener('change', () => {
      keepSetting('touch-size', choice.value);
      showTouchLayout(storedSettings());
    });
  }
  element('set-left-handed').addEventListener('change', (event) => {
    keepSetting('touch-hand', event.target.checked ? 'left' : 'right');
    showTouchLayout(storedSettings());
  });
  // The language is chosen as the page loads, the game's as it starts: the page loads again.
  element('set-language').value = lang;
  element('set-language').addEventListener('change', (event) => {
    keepSetting('language', event.target.value);
    window.location.reload();
  });
  element('settings').addEventListener('submit', (event) => event.preventDefault());

  // --- the start -----------------------------------------------------------------------------

  // "?skip-intro&mute&volume=50" is the command line "--skip-intro --mute --volume=50"; it
  // goes over the settings, as a command line does.
  function commandLine(search) {
    const words = [];
    for (const [name, value] of new URLSearchParams(search)) {
      words.push(value === '' ? '--' + name : '--' + name + '=' + value);
    }
    return words;
  }

  let ready = false;      // the program is loaded and waits for its main
  let startAsked = false;
  let started = false;
  let playing = false;    // its loop runs: from the start's options read to its end

  // main reads the settings and the command line now, with what the start screen chose.
  function startGame() {
    if (started) return;
    started = true;
    start.hidden = true;
    if (element('set-fullscreen').checked && !document.fullscreenElement) toggleFullscreen();
    Module.callMain(keepsakes.commandLine(commandLine(window.location.search)));
  }

  // A key press on the start screen starts the game, except those that move through its
  // settings and change them (Enter starts from there too).
  function startKey(event) {
    if (isFullscreenKey(event)) return false;
    if (['Tab', 'ShiftLeft', 'ShiftRight', 'ControlLeft', 'ControlRight', 'AltLeft', 'AltRight',
         'MetaLeft', 'MetaRight'].includes(event.code)) return false;
    if (event.target.closest && event.target.closest('#keepsakes')) return false;
    return !(event.target.closest && event.target.closest('#settings')) || event.code === 'Enter';
  }

  // The first click, tap or key press starts the game, once the program is ready for it.
  function askToStart(event) {
    if (started || !element('end').hidden) return;
    if (event.type === 'keydown' && !startKey(event)) return;
    if (event.type === 'click' && event.target.closest && event.target.closest('#settings')) return;
    event.preventDefault();
    startAsked = true;
    if (ready) startGame();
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

  // Asked by a key or a click: the game's display decides once the program is there, and
  // asks the page back (Module.trovenzaToggleFullscreen) within the same event.
  function fullscreenAsked() {
    if (started && element('end').hidden && window.Module && Module._webFullscreenAsked) {
      Module._webFullscreenAsked();
    } else {
      toggleFullscreen();
    }
  }

  document.addEventListener('keydown', (event) => {
    if (isFullscreenKey(event) && !event.repeat) {
      event.preventDefault();
      fullscreenAsked();
      return;
    }
    resumeSound();
    askToStart(event);
  }, true);
  document.addEventListener('mousedown', resumeSound, true);
  document.addEventListener('touchstart', resumeSound, {capture: true, passive: true});
  start.addEventListener('click', askToStart);
  element('fullscreen').addEventListener('click', fullscreenAsked);
  element('again').addEventListener('click', playAgain);

  // --- the touch buttons: each held by any number of fingers, all usable at once -----------

  // Each finger (or pointer) down holds the button it is on now: one slid from ◀ onto ▶
  // lets go of ◀ and holds ▶, as a thumb on a pad does. The browser keeps sending a touch's
  // moves to the button it began on, so the button under it is looked up at each move.
  const holding = new Map();  // pointer -> the button under it, or null between buttons

  // The held buttons as the program's bits: the program names the bit of each button's
  // data-key (Module.controlBits) as it starts reading the keys.
  function heldControlBits() {
    const bits = (window.Module && Module.controlBits) || {};
    let held = 0;
    for (const button of new Set(holding.values())) {
      if (button) held |= bits[button.dataset.key] || 0;
    }
    return held;
  }

  function buttonAt(x, y) {
    const found = document.elementFromPoint(x, y);
    return (found && found.closest('.pad button[data-key]')) || null;
  }

  function holdButtons() {
    const held = new Set(holding.values());
    for (const button of document.querySelectorAll('.pad button[data-key]')) {
      button.classList.toggle('held', held.has(button));
    }
  }

  if (touch) {
    document.body.classList.add('touch');
    for (const button of document.querySelectorAll('.pad button[data-key]')) {
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        holding.set(event.pointerId, button);
        holdButtons();
      });
    }
    // On the document: a mouse let go away from the pads lets go of its button too.
    document.addEventListener('pointermove', (event) => {
      if (!holding.has(event.pointerId)) return;
      const button = buttonAt(event.clientX, event.clientY);
      if (button === holding.get(event.pointerId)) return;
      holding.set(event.pointerId, button);
      holdButtons();
    });
    for (const kind of ['pointerup', 'pointercancel']) {
      document.addEventListener(kind, (event) => {
        if (holding.delete(event.pointerId)) holdButtons();
      });
    }
    for (const button of document.querySelectorAll('.pad button')) {
      button.addEventListener('contextmenu', (event) => event.preventDefault());
    }
    document.querySelector('.pad [data-action=fullscreen]').addEventListener('click', fullscreenAsked);
    for (const pad of document.querySelectorAll('.pad')) pad.hidden = false;
    element('touch-settings').hidden = false;
  }

  // --- a finger on the picture: the game's options screen takes it where it lands ----------

  // Placed in the frame's 800 x 600 units, y up from the bottom, as the canvas shows the
  // frame whole. A finger or a pen: a mouse's clicks on the canvas stay as they always were.
  element('screen').addEventListener('pointerdown', (event) => {
    const canvas = element('canvas');  // each game has a canvas of its own
    if (event.target !== canvas || event.pointerType === 'mouse' || !playing) return;
    if (!window.Module || !Module._webFrameTapped) return;
    const box = canvas.getBoundingClientRect();
    if (box.width === 0 || box.height === 0) return;
    Module._webFrameTapped((event.clientX - box.left) * 800 / box.width,
                           600 - (event.clientY - box.top) * 600 / box.height);
  });

  // A touch screen held upright shows the picture some 400 px wide: the game's options screen
  // then gives a finger its large rows. Told at the start and at each turn, to a game that
  // runs: one loading or ended has no memory to be told in.
  function tellUpright() {
    if (!playing || !window.Module || !Module._webPictureUpright) return;
    Module._webPictureUpright(touch && window.innerHeight > window.innerWidth ? 1 : 0);
  }
  window.addEventListener('resize', tellUpright);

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

  let wasmBinary = null;
  let unpacked = null;

  async function load() {
    const [code, wasm, data] = await Promise.all(
        ['trovenza.js', 'trovenza.wasm', 'trovenza.data.gz'].map(download));
    wasmBinary = await wasm.arrayBuffer();
    unpacked = await inflate(data);
    const script = document.createElement('script');
    script.text = await code.text();
    document.body.appendChild(script);
    progress.hidden = true;
  }

  // What a game leaves behind: emscripten's library adds listeners of its own to the document
  // (pointer lock's, as the canvas's context is made) and never takes them away, and each
  // would keep its ended game alive, memory and all. Those a game adds to the document or the
  // window go when it ends.
  let gameListeners = null;  // [target, type, listener, options] of the game of the moment

  for (const target of [document, window]) {
    const add = target.addEventListener.bind(target);
    target.addEventListener = (type, listener, options) => {
      if (gameListeners) gameListeners.push([target, type, listener, options]);
      add(type, listener, options);
    };
  }

  function forgetGameListeners() {
    for (const [target, type, listener, options] of gameListeners || []) {
      target.removeEventListener(type, listener, options);
    }
    gameListeners = null;
  }

  // The title as the player sees it. A change of painted words is painted anew, and freeing
  // the tile it leaves behind holds a software rasteriser's GPU process for a frame or more
  // (10-13 ms on two cores), once a second: so its words before the number are painted once,
  // and each digit is a column of blank and 0-9, slid into place by the compositor alone.
  const TITLE_DIGITS = 3;

  function showTitle(text) {
    const shown = element('title-shown');
    const parts = /^(.*?)(\d{1,3})$/.exec(text);
    if (!parts) {
      shown.textContent = text;
      shown.dataset.words = '';
      return;
    }
    if (shown.dataset.words !== parts[1]) {
      shown.textContent = parts[1];
      for (let i = 0; i < TITLE_DIGITS; i++) {
        const digit = document.createElement('span');
        digit.className = 'digit';
        const column = document.createElement('span');
        column.className = 'column';
        column.textContent = ' \n0\n1\n2\n3\n4\n5\n6\n7\n8\n9';
        digit.appendChild(column);
        shown.appendChild(digit);
      }
      shown.dataset.words = parts[1];
    }
    const columns = shown.querySelectorAll('.column');
    for (let i = 0; i < TITLE_DIGITS; i++) {
      const row = i < parts[2].length ? 1 + Number(parts[2][i]) : 0;  // blanks after the number
      columns[i].style.transform = 'translateY(' + -row + 'em)';
    }
  }

  // One instance of the program for each game, on the page's canvas of the moment; its main
  // waits for the start.
  function makeProgram() {
    gameListeners = [];
    window.Module = {
      canvas: element('canvas'),
      noInitialRun: true,
      wasmBinary: wasmBinary,
      getPreloadedPackage: () => unpacked,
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
        ready = true;
        if (startAsked) setTimeout(startGame);
      },
      setStatus: (text) => {
        element('status').textContent = text;
      },
      onOptionsRead: (canPlay) => {
        if (!canPlay) {
          start.hidden = true;
          messages.textContent = said.join('\n');
          return;
        }
        element('status').textContent = '';
        element('canvas').focus();
        playing = true;
        tellUpright();
        Module._webStart();
      },
      onFirstFrame: () => {
        console.log('trovenza: first frame');
        keepsakes.firstFrame(said);
      },
      onRecording: (bytes) => keepsakes.recording(bytes),
      onMessage: (caption, text) => {
        messages.textContent = caption + ': ' + text;
      },
      // The game's window title ("FPS: 24") beside the full-screen button; the tab keeps
      // the game's name.
      onTitle: (text) => {
        const title = element('window-title');
        if (title.textContent === text) return;
        title.textContent = text;
        showTitle(text);
      },
      onScaling: (mode) => {
        scalingChosen = mode;
        applyScaling();
      },
      onControls: heldControlBits,
      trovenzaToggleFullscreen: toggleFullscreen,
      // The game is over (Escape after the intro): a page cannot close itself. A run that
      // ended otherwise (a recording refused) says why under the end's title.
      onGameEnded: (exitCode) => {
        playing = false;
        forgetGameListeners();
        if (keepsakes.gameEnded(exitCode)) {
          setTimeout(playAgain);  // once the program's call has returned
          return;
        }
        if (exitCode !== 0 && said.length > 0) messages.textContent = said.join('\n');
        if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
        element('canvas').hidden = true;
        element('window-title').textContent = '';
        showTitle('');
        element('end').hidden = false;
        element('again').focus();
      },
    };
    createTrovenza(Module);
  }

  // Another game in this page, with the same address and the settings as they are kept now:
  // the last game's sound is closed and its canvas, whose context it gave up, replaced.
  function playAgain() {
    const audio = Module.trovenzaAudio;
    if (audio && audio.context) audio.context.close().catch(() => {});
    const old = element('canvas');
    const canvas = old.cloneNode(false);
    canvas.hidden = false;
    old.replaceWith(canvas);
    messages.textContent = '';
    element('end').hidden = true;
    showSettings();
    scalingChosen = null;  // the next game reads the address and the settings again
    applyScaling();
    ready = false;
    started = false;
    startAsked = true;
    makeProgram();
  }

  // Another game now: on the start screen the one waiting starts (once loaded), after an end
  // a new one; a game running must have ended first.
  function startAnother() {
    if (!started) {
      startAsked = true;
      if (ready) startGame();
    } else if (!playing) {
      playAgain();
    }
  }

  window.trovenzaPage = {
    running: () => playing,
    startAnother: startAnother,
    showMessage: (text) => { messages.textContent = text; },
  };

  // Offline after the first visit: the service worker keeps every file of the build. It is
  // registered once the page has its files, so that it finds them in the browser's cache.
  load().then(() => {
    makeProgram();
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  }, (error) => {
    element('status').textContent = words.notLoaded + error.message;
    console.error('trovenza: ' + error.message);
  });
})();
