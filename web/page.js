// The page around the game: the options from the address, the start on the first click or
// key press (browsers allow sound only after one), full screen, the messages and the end.
'use strict';

(function () {
  const element = (id) => document.getElementById(id);
  const start = element('start');
  const messages = element('messages');
  const said = [];  // what the program printed before the game could start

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

  // The first click or key press starts the game, once the program is ready for it.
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
  // while loading): any later key press or click lets it play.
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
  start.addEventListener('click', askToStart);
  element('fullscreen').addEventListener('click', toggleFullscreen);
  element('again').addEventListener('click', () => window.location.reload());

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
    // What came before (the GL emulation's own warnings, in the console) is not the program's.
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
})();
