# SPDX-License-Identifier: GPL-3.0-or-later
# The SDL platform layer (Linux and other desktops) and the game on it, linked into
# build/trovenza beside its data; its tests and the real game's tests under Xvfb.
if(NOT TROVENZA_PLATFORM STREQUAL "sdl")
  return()
endif()
find_package(SDL2 REQUIRED)

# The picture's seam, the glyphs (platform/font.h): fontconfig and FreeType. trovenza_render
# links it, so a program links trovenza_render alone.
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
add_library(trovenza_render_sdl STATIC
  src/ports/sdl/font_freetype.cpp
  src/ports/sdl/font_match.cpp
)
target_include_directories(trovenza_render_sdl PUBLIC src)
target_link_libraries(trovenza_render_sdl PUBLIC trovenza_files OpenGL::GL SDL2::SDL2
                      Freetype::Freetype Fontconfig::Fontconfig)
target_link_libraries(trovenza_render PUBLIC trovenza_render_sdl)

# WAV files checked, decoded and converted to the device's format, without a device.
add_library(trovenza_wav_sdl STATIC src/ports/sdl/wav_sdl.cpp)
target_link_libraries(trovenza_wav_sdl PUBLIC trovenza_game SDL2::SDL2)

# Carries the program-wide objects and the shared half of the window (its projection);
# linked after the game library and the shell, which call into it. The layer calls up into
# the shell too (the options, the settings kept, the display's changes), so the tests below
# that link both without the game's main name them as one group.
add_library(trovenza_sdl_platform STATIC
  src/shell/globals.cpp
  src/platform/gl_window.cpp
  src/ports/sdl/clock_sdl.cpp
  src/ports/sdl/folder_sdl.cpp
  src/ports/sdl/events_sdl.cpp
  src/ports/sdl/window_sdl.cpp
  src/ports/sdl/platform_facts_sdl.cpp
  src/ports/sdl/x11_errors_sdl.cpp
  src/ports/sdl/x11_screen_sdl.cpp
  src/ports/sdl/window_icon_sdl.cpp
  src/ports/sdl/keyboard_sdl.cpp
  src/ports/sdl/input_sdl.cpp
  src/ports/sdl/gamepad_sdl.cpp
  src/ports/sdl/sound_sdl.cpp
  src/ports/sdl/settings_store_sdl.cpp
  src/ports/sdl/user_folders_sdl.cpp
  src/platform/window_pixels.cpp
  src/ports/sdl/worker_thread_sdl.cpp
  src/platform/message_box.cpp
  src/ports/sdl/message_box_sdl.cpp
)
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)  # the settings' writer thread
target_link_libraries(trovenza_sdl_platform PUBLIC trovenza_wav_sdl trovenza_game trovenza_frame_scaler SDL2::SDL2
                      OpenGL::GL X11::X11 Threads::Threads)

add_executable(trovenza src/ports/sdl/main_sdl.cpp)
set_target_properties(trovenza PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TROVENZA_DATA_DIR})
target_link_libraries(trovenza PRIVATE
  trovenza_shell ${TROVENZA_PICTURE_LIBS} trovenza_game trovenza_sdl_platform)
add_dependencies(trovenza trovenza_levels)

if(NOT TROVENZA_TESTS)
  return()
endif()

add_executable(sdl_platform_tests
  tests/platform/test_keyboard_sdl.cpp
  tests/platform/test_events_sdl.cpp
  tests/platform/test_sound_sdl.cpp
  tests/platform/test_wav_sdl.cpp
  tests/platform/test_message_box_sdl.cpp
  tests/platform/test_gamepad_sdl.cpp
  tests/platform/test_settings_store_sdl.cpp
  tests/platform/test_window_sdl.cpp
  tests/platform/test_user_folders_sdl.cpp
  tests/platform/sdl_fresh_start.cpp
)
# In the game's order: the shell, then the layer under it.
target_link_libraries(sdl_platform_tests PRIVATE
  trovenza_shell trovenza_render trovenza_sdl_platform trovenza_game GTest::gtest GTest::gtest_main)
# A settings folder of the tests' own: no change a test makes reaches the player's.
gtest_discover_tests(sdl_platform_tests DISCOVERY_TIMEOUT 60
                     PROPERTIES ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/sdl_platform_tests_config")

# The real game under Xvfb, driven by xdotool; the intro alone takes 22 seconds.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# One test of the real game: tests/e2e/SCRIPT run with --game, then --sim with SIM, the ARGS,
# and --out with OUT (a folder of the build's). SERIAL: alone on the machine. Each is named
# in TROVENZA_E2E_TESTS, which the sanitized build preloads its shim into.
function(trovenza_e2e_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 e2e "SIM;SERIAL" "OUT;TIMEOUT" "ARGS")
  set(command ${CMAKE_SOURCE_DIR}/tests/e2e/${script} --game $<TARGET_FILE:trovenza>)
  if(e2e_SIM)
    list(APPEND command --sim $<TARGET_FILE:trovenza-sim>)
  endif()
  list(APPEND command ${e2e_ARGS})
  if(e2e_OUT)
    list(APPEND command --out ${CMAKE_BINARY_DIR}/${e2e_OUT})
  endif()
  add_test(NAME ${name} COMMAND Python3::Interpreter ${command})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${e2e_TIMEOUT})
  if(e2e_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
  set_property(GLOBAL APPEND PROPERTY TROVENZA_E2E_TESTS ${name})
endfunction()

# A library preloaded into the game, built without the sanitizers, that finds the function it
# stands in for with dlsym.
function(trovenza_e2e_shim name source)
  add_library(${name} SHARED ${source})
  target_compile_options(${name} PRIVATE -fno-sanitize=all)
  target_link_options(${name} PRIVATE -fno-sanitize=all)
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(trovenza ${name})
endfunction()

trovenza_e2e_test(e2e_sdl e2e_sdl.py SIM OUT e2e TIMEOUT 300)

# The picture on a 1920 x 1080 screen, full screen and in a window, and no display at all.
# Alone: it keeps to moments of the intro, which a second software-rendered game would slow.
trovenza_e2e_test(e2e_display e2e_display.py OUT e2e-display TIMEOUT 180 SERIAL)
# A switched display kept in the settings, on a 1024 x 768 screen without the mode: the game
# starts scaled after one message; --mode-switch given is refused as always.
trovenza_e2e_test(e2e_mode_fallback e2e_mode_fallback.py OUT e2e-mode-fallback TIMEOUT 120)
# The scaling modes at 1366 x 768, 1920 x 1080 and 2560 x 1440, and the keys hint. Alone, as
# it compares still frames of the READY banner's two seconds.
trovenza_e2e_test(e2e_look e2e_look.py OUT e2e-look TIMEOUT 600 SERIAL)
# The options, pause, mute and focus in the real game, with its own X server.
trovenza_e2e_test(e2e_comforts e2e_comforts.py OUT e2e_comforts TIMEOUT 300)

# The options screen on F1, driven with real keys: its changes in effect and kept for the
# next start, a recording made across it replayed to the same world, the sound-off mark.
trovenza_e2e_test(e2e_options e2e_options.py SIM OUT e2e_options TIMEOUT 450)
trovenza_e2e_test(e2e_language e2e_language.py OUT e2e_language TIMEOUT 300)

# The player's keys given on the options screen with real keys, in effect at the next start,
# the old keys doing nothing, and a recording made with them replayed with the default keys.
trovenza_e2e_test(e2e_remap e2e_remap.py SIM OUT e2e_remap TIMEOUT 320)

# The settings file written in play and read at the next start, the paused game's CPU,
# taps shorter than a frame and the window's class.
trovenza_e2e_test(e2e_settings e2e_settings.py TIMEOUT 180
  ARGS --desktop ${CMAKE_SOURCE_DIR}/dist/linux/org.trovenza.Trovenza.desktop)

# The pause's dimming and the level display seen on the screen, F12's PNG files equal to
# it, --record's file named by the date and time.
trovenza_e2e_test(e2e_keepsakes e2e_keepsakes.py OUT e2e_keepsakes TIMEOUT 180)

# The window destroyed by another client ends the game (exit 1) in every display mode.
trovenza_e2e_test(e2e_window_destroyed window_destroyed.py TIMEOUT 240)

# No data folder anywhere: one line or one box, exit 1; a terminate or an interrupt ends
# the game and its box while the box waits.
trovenza_e2e_test(e2e_no_data no_data.py TIMEOUT 300)

# Play recorded in the real game replays to the same world in the simulator and the game.
# Three replays side by side: beside the sanitized suite's other games, the last one was
# starved past its time; alone it takes a minute and a half under the sanitizers.
trovenza_e2e_test(e2e_replay e2e_replay.py SIM OUT e2e_replay TIMEOUT 450 SERIAL)

# A tick-count wrap (the clock moved on by a preloaded shim), a paused replay, a storm of
# display toggles and a change of the screen's size, in the real game.
# Alone: its replay must end within a second of its length, which a second game would slow.
trovenza_e2e_shim(trovenza_boottime_shift tests/e2e/boottime_shift.c)
trovenza_e2e_test(e2e_endurance e2e_endurance.py OUT e2e_endurance TIMEOUT 240 SERIAL
  ARGS --clock-shim $<TARGET_FILE:trovenza_boottime_shift>)

# The settings' lock held for ever by another process, and a flush of the settings file
# that takes 25 s (a preloaded shim): the frames go on, Escape ends the game at once.
trovenza_e2e_shim(trovenza_slow_settings_fsync tests/e2e/slow_settings_fsync.c)
trovenza_e2e_test(e2e_locked_settings locked_settings.py OUT e2e_locked_settings TIMEOUT 300
  ARGS --slow-fsync $<TARGET_FILE:trovenza_slow_settings_fsync>)

# A pad driven in the real game (a virtual one, plugged in by a preloaded shim): a setting and
# the pad's fire and left changed on the options screen with its buttons, in effect at the next start.
trovenza_e2e_shim(trovenza_virtual_pad tests/e2e/virtual_pad.c)
target_link_libraries(trovenza_virtual_pad PRIVATE SDL2::SDL2)
trovenza_e2e_test(e2e_pad e2e_pad.py SIM OUT e2e_pad TIMEOUT 300
  ARGS --pad-shim $<TARGET_FILE:trovenza_virtual_pad>)

include(${CMAKE_SOURCE_DIR}/tests/bench/startup/startup.cmake)
include(${CMAKE_SOURCE_DIR}/tests/bench/frame_rate/frame_rate.cmake)
include(${CMAKE_SOURCE_DIR}/tests/soak/soak.cmake)

# Sanitized, the running game is leak-checked with dlclose made a no-op (see the shim).
if(TROVENZA_SANITIZED)
  add_library(trovenza_no_dlclose SHARED tests/e2e/no_dlclose.c)
  target_compile_options(trovenza_no_dlclose PRIVATE -fno-sanitize=all)
  target_link_options(trovenza_no_dlclose PRIVATE -fno-sanitize=all)
  get_property(e2e_tests GLOBAL PROPERTY TROVENZA_E2E_TESTS)
  set_tests_properties(${e2e_tests} PROPERTIES
    ENVIRONMENT "TROVENZA_E2E_PRELOAD=$<TARGET_FILE:trovenza_no_dlclose>")
  add_dependencies(trovenza trovenza_no_dlclose)
endif()
