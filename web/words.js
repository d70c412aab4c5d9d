// SPDX-License-Identifier: GPL-3.0-or-later
// Every word of the page, Spanish and English, in one table, and the language they are shown
// in, chosen once as the page loads: the game's own setting "language = es" or "= en" when
// one is kept, else the browser's language (Spanish for one that asks for it, English for any
// other, as the page always was). The game, in the page, reads the same setting, and the
// browser's language as its LANG.
'use strict';

(function () {
  const WORDS = {
    es: {
      click: 'haz clic o pulsa una tecla para empezar',
      tap: 'toca para empezar',
      end: 'Fin',
      again: 'jugar otra vez',
      fullScreen: 'pantalla completa',
      skipIntro: 'saltar la introducción',
      volume: 'volumen',
      sound: 'sonido',
      options: 'opciones',
      left: 'izquierda', right: 'derecha', boost: 'acelerar', fire: 'disparar', pause: 'pausa',
      playOn: 'seguir jugando',
      touchButtons: 'botones:', touchSmall: 'pequeños', touchMedium: 'medianos', touchLarge: 'grandes',
      leftHanded: 'para zurdos',
      notLoaded: 'No se pudo cargar el juego: ',
      keys: [
        ['← →', 'moverse e inclinarse', ['key-left', 'key-right']],
        ['A', 'con una flecha: el doble de rápido', ['key-boost']],
        ['Espacio', 'disparar (un disparo por pulsación)', ['key-fire']],
        ['1 .. 9', 'saltar a la formación de ese nivel'],
        ['V', 'tras el fin de la partida: seguir desde donde estaba', ['key-continue']],
        ['P / Pausa', 'pausa, acabada la introducción', ['key-pause']],
        ['M', 'sonido sí / no', ['key-mute']],
        ['F1', 'opciones', ['key-options']],
        ['F11 / Alt+Intro', 'pantalla completa'],
        ['Escape', 'terminar, acabada la introducción'],
      ],
      touchKeys: [
        ['◀ ▶', 'moverse e inclinarse'],
        ['A', 'con una flecha: el doble de rápido'],
        ['●', 'disparar'],
        ['P', 'pausa'],
        ['V', 'tras el fin de la partida: seguir'],
        ['♫ □ ⚙', 'sonido, pantalla completa, opciones'],
      ],
      // the keepsakes' bar (web/keepsakes.js)
      keepRecording: 'guardar la partida',
      keepPicture: 'guardar la imagen',
      watch: 'ver una grabación',
      watchPause: 'pausa',
      fast: 'rápido',
      tooLarge: ': demasiado grande para una grabación',
      unread: 'No se pudo leer ',
      language: 'idioma',
    },
    en: {
      click: 'click or press a key to start',
      tap: 'tap to start',
      end: 'The end',
      again: 'play again',
      fullScreen: 'full screen',
      skipIntro: 'skip the intro',
      volume: 'volume',
      sound: 'sound',
      options: 'options',
      left: 'left', right: 'right', boost: 'boost', fire: 'fire', pause: 'pause', playOn: 'play on',
      touchButtons: 'buttons:', touchSmall: 'small', touchMedium: 'medium', touchLarge: 'large',
      leftHanded: 'left-handed',
      notLoaded: 'The game could not be loaded: ',
      keys: [
        ['← →', 'move and lean', ['key-left', 'key-right']],
        ['A', 'with an arrow: twice as fast', ['key-boost']],
        ['Space', 'fire (one shot per press)', ['key-fire']],
        ['1 .. 9', "jump to that level's formation"],
        ['V', 'after game over: play on from where it stood', ['key-continue']],
        ['P / Pause', 'pause, once the intro is over', ['key-pause']],
        ['M', 'sound off and on', ['key-mute']],
        ['F1', 'options', ['key-options']],
        ['F11 / Alt+Enter', 'full screen'],
        ['Escape', 'end the game, once the intro is over'],
      ],
      touchKeys: [
        ['◀ ▶', 'move and lean'],
        ['A', 'with an arrow: twice as fast'],
        ['●', 'fire'],
        ['P', 'pause'],
        ['V', 'after game over: play on'],
        ['♫ □ ⚙', 'sound, full screen, options'],
      ],
      // the keepsakes' bar (web/keepsakes.js)
      keepRecording: 'save the game',
      keepPicture: 'save the picture',
      watch: 'watch a recording',
      watchPause: 'pause',
      fast: 'fast',
      tooLarge: ': too large to be a recording',
      unread: 'Could not read ',
      language: 'language',
    },
  };

  // The settings file's last "language" line, as the game reads it; null without one.
  function keptLanguage() {
    let kept = null;
    try {
      const text = window.localStorage.getItem('trovenza.conf') || '';
      for (const line of text.split('\n')) {
        const match = /^[ \t]*language[ \t]*=[ \t]*(\S*)[ \t\r]*$/.exec(line);
        if (match) kept = match[1];
      }
    } catch (e) {
      // no storage: the browser's language
    }
    return kept === 'es' || kept === 'en' ? kept : null;
  }

  const browser = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  const lang = keptLanguage() || (browser.toLowerCase().startsWith('es') ? 'es' : 'en');
  window.trovenzaWords = {lang: lang, words: WORDS[lang]};
})();
