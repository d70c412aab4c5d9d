// SPDX-License-Identifier: GPL-3.0-or-later
// Every object of the program that lives from its start to its exit, reached by name, and the
// one call that puts all of it back to its value at the start.
//
// The game (game/):
//   player, enemyShots (defined in shell/globals.cpp, for their order), alienGrid,
//   aliensKilled, currentLevel, fireReady, formationMovingLeft, formationDescending,
//   descentSoFar (game/world.h); fireGeneratorState (game/formation.h);
//   the level files said to be unreadable, each said once a run (game/level.cpp);
//   g_soundLogOn and soundLog() (game/sound.h).
// The input (input/): g_input (shell/globals.cpp), its snapshot of keys and mouse; its
//   devices are the platform's, opened by startUp; g_keyMap and g_padMap, the player's keys
//   and pad buttons (input/key_map.h, input/pad_map.h), and the keys and controls the pads
//   held in the last read.
//   devices are the platform's, opened by startUp; g_inputUsed (input/input_used.h), the
//   kind of device last used and the taps on the picture not yet taken.
// The picture (render/): the intro's clock, loopStartTick, introStartTick and introElapsed
//   (render/intro_clock.h); the languages it draws in, g_pictureLanguages (render/words.h); the paused frame and the level display's corner keep nothing
//   between frames. The textures' names and fontBase go with the rendering context that
//   startUp makes; the picture's reading ahead of the files (render/textures.cpp) ends with
//   its start-up.
// The shell (shell/): g_window (shell/globals.cpp); g_options (shell/options.h); g_languages
//   (shell/language.h), with the picture's and the boxes' languages it chooses; g_comforts
//   (shell/comforts.h); g_optionsScreen (shell/options_screen.h);
//   g_displayChoice (shell/display_choice.h);
//   fpsFrameCount, fpsLastSeconds (shell/main_loop.h) and the loop's own clock and title
//   (shell/main_loop.cpp); the window's size (shell/entry.cpp) never changes;
//   the recording written, the recording played and the world to dump
//   (shell/record_writers.cpp, shell/replay_reader.cpp); the settings kept
//   (shell/settings.cpp); the level display's watch of the world (shell/level_display.cpp);
//   the play the keys hint has been shown over (shell/keys_hint.cpp);
//   F12 held and the picture asked of the window (shell/keepsakes.cpp, and the desktop
//   backends' platform/window_pixels.cpp); Alt+Enter or F11 held (shell/display.cpp, whose
//   frame target and scaling go with the window each create makes).
// The platform: each backend's own (its window, message queue, focus, sound device, pads);
//   the headless one's are put back by resetNullPlatform (ports/null/null_platform.h).
// The process: the folder it runs in (the data folder, once entered) and its environment
//   (TROVENZA_STARTUP_TIMES is read once, shell/startup_times.h).
#pragma once

// Puts every object above, except the textures, the font, the platform's and the process's,
// back to its value at the program's start: the world, the options, the pause and the options
// screen closed, the loop's ticks and counts, no recording, no settings kept, no key held, no
// level said unreadable, nothing seen by the level display's watch, no screenshot asked for,
// the keyboard the input last used and no tap waiting;
// g_window null. The game starts once and never calls it; the tests, which start many runs in
// one process, call it at each fresh start.
void resetProgramState();
