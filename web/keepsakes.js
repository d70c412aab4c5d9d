// SPDX-License-Identifier: GPL-3.0-or-later
// What a player keeps of the game in the page: the recording of every game (the game keeps it
// in its memory as --record writes it, and hands it over at its end or when asked), the frame
// as a PNG, and a recording given back to the page (dropped on it, or chosen) watched as
// --play plays it, with pause and a fast-forward. Files are named by the local date and time,
// as the desktop names its recordings and screenshots.
'use strict';

(function () {
  const element = (id) => document.getElementById(id);
  const page = window.trovenzaPage;
  const keepsakes = window.trovenzaKeepsakes;

  const words = window.trovenzaWords.words;
  for (const node of document.querySelectorAll('[data-keep]')) node.textContent = words[node.dataset.keep];

  // The game keeps at most 64 MB of a recording; a desktop's of days may be larger. A file
  // far past that is no recording, and is not read into the page's memory whole.
  const MAX_WATCHED_BYTES = 256 << 20;
  const SPEEDS = [1, 4, 16];  // the fast-forward's steps, recorded ms a real ms

  let recording = null;  // the bytes of the last game played
  let watching = null;   // {name, bytes}: the recording the next game watches
  let watchAsked = false;  // a game ran when one was given: it ends first
  let speed = 0;         // index into SPEEDS

  function twoDigits(n) {
    return String(n).padStart(2, '0');
  }

  // "2027-01-04_16-45-03", the local date and time, as the game names its files.
  function dateTimeStem() {
    const d = new Date();
    return d.getFullYear() + '-' + twoDigits(d.getMonth() + 1) + '-' + twoDigits(d.getDate()) + '_' +
        twoDigits(d.getHours()) + '-' + twoDigits(d.getMinutes()) + '-' + twoDigits(d.getSeconds());
  }

  function save(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function showButtons() {
    const running = page.running();
    element('keep-recording').disabled = !(running && !watching) && !recording;
    element('keep-picture').disabled = !running;
    element('watch-pause').hidden = !(running && watching);
    element('watch-fast').hidden = !(running && watching);
    element('watch-fast').textContent = words.fast + ' \u00d7' + SPEEDS[(speed + 1) % SPEEDS.length];
  }

  // --- the recording of the game played ------------------------------------------------------

  keepsakes.recording = (bytes) => {
    if (bytes.length > 0) recording = bytes;
    showButtons();
  };

  // In play the game hands over its recording as it would end now: a whole recording of
  // the game so far.
  element('keep-recording').addEventListener('click', () => {
    if (page.running() && !watching) Module._webKeptRecording();
    if (recording) save(new Blob([recording], {type: 'text/plain'}), dateTimeStem() + '.rec');
  });

  // --- the picture ---------------------------------------------------------------------------

  // The canvas keeps its pixels only until the frame is shown: they are taken in the next
  // frame's callback, which runs after the game's has drawn.
  element('keep-picture').addEventListener('click', () => {
    if (!page.running()) return;
    requestAnimationFrame(() => {
      element('canvas').toBlob((blob) => {
        if (blob) save(blob, dateTimeStem() + '.png');
      }, 'image/png');
    });
  });

  // --- a recording watched -------------------------------------------------------------------

  // The name the game is given for it: the file's own, where it is a plain name.
  function plainName(name) {
    return /^[^/\\\x00-\x1f\x7f]{1,200}$/.test(name) && name !== '.' && name !== '..' ? name : 'recording.rec';
  }

  function watch(file) {
    if (file.size > MAX_WATCHED_BYTES) {
      page.showMessage(file.name + words.tooLarge + ' (' + Math.round(file.size / 1e6) + ' MB)');
      return;
    }
    file.arrayBuffer().then((buffer) => {
      watching = {name: plainName(file.name), bytes: new Uint8Array(buffer)};
      if (page.running()) {
        watchAsked = true;
        Module._webEndGame();
      } else {
        page.startAnother();
      }
    }, (error) => page.showMessage(words.unread + file.name + ': ' + error.message));
  }

  // It goes beside the recordings that come with the game, the only folder --play reads in
  // the browser; the intro is skipped, as a watcher has seen it.
  keepsakes.commandLine = (commandWords) => {
    if (!watching) return commandWords;
    const path = '/demos/' + watching.name;
    try {
      Module.FS.unlink(path);
    } catch (e) {
      // not there: a new name
    }
    Module.FS.writeFile(path, watching.bytes);
    return commandWords.filter((word) => !/^--play(=|$)/.test(word))
        .concat(['--skip-intro', '--play=demos/' + watching.name]);
  };

  // What the check of the recording warned of (one cut short plays as far as it goes) is
  // shown while it is watched.
  keepsakes.firstFrame = (said) => {
    speed = 0;
    if (watching) page.showMessage(said.filter((line) => line.includes('warning')).join('\n'));
    showButtons();
  };

  keepsakes.gameEnded = () => {
    const another = watchAsked;
    watchAsked = false;
    if (!another) watching = null;
    showButtons();
    return another;
  };

  element('watch').addEventListener('click', () => element('watch-file').click());
  element('watch-file').addEventListener('change', (event) => {
    const file = event.target.files[0];
    event.target.value = '';  // the same file chosen again is another change
    if (file) watch(file);
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (file) watch(file);
  });

  // P for the game, as the keyboard gives it: the replay's clock stands still while paused.
  element('watch-pause').addEventListener('click', () => {
    for (const type of ['keydown', 'keyup']) window.dispatchEvent(new KeyboardEvent(type, {code: 'KeyP', key: 'p'}));
  });
  element('watch-fast').addEventListener('click', () => {
    speed = (speed + 1) % SPEEDS.length;
    Module._webReplaySpeed(SPEEDS[speed]);
    showButtons();
  });

  showButtons();
})();
