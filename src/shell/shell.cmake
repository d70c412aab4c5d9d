# SPDX-License-Identifier: GPL-3.0-or-later
# The shell: entry, start-up, the main loop, the data folder, options, settings, comforts and
# the recorder, the same on every platform. The desktop builds make a library of them; the
# browser compiles them into its program (src/ports/web/web.cmake).
set(TROVENZA_SHELL_SOURCES
  src/shell/entry.cpp
  src/shell/start_up.cpp
  src/shell/main_loop.cpp
  src/shell/data_folder.cpp
  src/shell/options.cpp
  src/shell/option_table.cpp
  src/shell/language.cpp
  src/shell/comforts.cpp
  src/shell/options_screen.cpp
  src/shell/display_choice.cpp
  src/shell/record_writers.cpp
  src/shell/replay_reader.cpp
  src/shell/settings.cpp
  src/shell/settings_file.cpp
  src/shell/program_state.cpp
  src/shell/level_display.cpp
  src/shell/keys_hint.cpp
  src/shell/keepsakes.cpp
  src/shell/display.cpp
)
# The version is set once, in project(); --version prints it.
set_source_files_properties(src/shell/options.cpp PROPERTIES
  COMPILE_DEFINITIONS TROVENZA_VERSION="${PROJECT_VERSION}")
if(TROVENZA_PLATFORM STREQUAL "web")
  return()
endif()

add_library(trovenza_shell STATIC ${TROVENZA_SHELL_SOURCES})
target_link_libraries(trovenza_shell PUBLIC trovenza_replay trovenza_game trovenza_intro_clock trovenza_frame_scaler)

if(TROVENZA_TESTS)
  # The shell against the headless platform, scripted by the tests, and the picture's
  # calls recorded instead of drawn.
  add_executable(shell_tests
    tests/platform/fresh_start.cpp
    tests/platform/scene_recorder.cpp
    tests/platform/test_main_loop.cpp
    tests/platform/test_data_folder.cpp
    tests/platform/test_options.cpp
    tests/platform/test_comforts.cpp
    tests/platform/test_wav_volume.cpp
    tests/platform/test_recording.cpp
    tests/platform/test_settings.cpp
    tests/platform/test_keepsakes.cpp
    tests/platform/test_window_display.cpp
    tests/platform/test_language.cpp
  )
  target_link_libraries(shell_tests PRIVATE
    trovenza_shell trovenza_game trovenza_null_platform GTest::gtest GTest::gtest_main)
  # Without a locale of Spanish or English, whatever the machine is set to: the tests that
  # want one set it themselves.
  gtest_discover_tests(shell_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "LC_ALL=C")
endif()
