# The real game: the shell every platform shares, the picture, and the platform layer
# picked at build time (TROVENZA_PLATFORM), linked into build/trovenza beside its data.
find_package(OpenGL REQUIRED)

# --- The shell: entry, start-up, the main loop, the data folder ------------------------
add_library(trovenza_shell STATIC
  src/shell/entry.cpp
  src/shell/start_up.cpp
  src/shell/main_loop.cpp
  src/shell/data_folder.cpp
  src/shell/options.cpp
)
target_link_libraries(trovenza_shell PUBLIC trovenza_game OpenGL::GL)
# The version is set once, in project(); --version prints it.
set_source_files_properties(src/shell/options.cpp PROPERTIES
  COMPILE_DEFINITIONS TROVENZA_VERSION="${PROJECT_VERSION}")

# --- The picture ---------------------------------------------------------------------------
set(TROVENZA_PICTURE_LIBS trovenza_render)
if(TROVENZA_PLATFORM STREQUAL "sdl" AND TARGET trovenza_render_sdl)
  list(APPEND TROVENZA_PICTURE_LIBS trovenza_render_sdl)
endif()

# --- The SDL platform layer and the game on it ------------------------------------------
if(TROVENZA_PLATFORM STREQUAL "sdl")
  find_package(SDL2 REQUIRED)

  # WAV files checked, decoded and converted to the device's format, without a device.
  add_library(trovenza_wav_sdl STATIC src/platform/sdl/wav_sdl.cpp)
  target_link_libraries(trovenza_wav_sdl PUBLIC trovenza_game SDL2::SDL2)

  # Carries the program-wide objects and the shared half of the window (its projection);
  # linked after the game library and the shell, which call into it.
  add_library(trovenza_sdl_platform STATIC
    src/shell/globals.cpp
    src/shell/gl_window.cpp
    src/platform/sdl/clock_sdl.cpp
    src/platform/sdl/folder_sdl.cpp
    src/platform/sdl/events_sdl.cpp
    src/platform/sdl/window_sdl.cpp
    src/platform/sdl/keyboard_sdl.cpp
    src/platform/sdl/input_sdl.cpp
    src/platform/sdl/sound_sdl.cpp
    src/shell/message_box.cpp
    src/platform/sdl/message_box_sdl.cpp
  )
  target_link_libraries(trovenza_sdl_platform PUBLIC trovenza_wav_sdl trovenza_game SDL2::SDL2 OpenGL::GL)

  add_executable(trovenza src/platform/sdl/main_sdl.cpp)
  set_target_properties(trovenza PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TROVENZA_DATA_DIR})
  target_link_libraries(trovenza PRIVATE
    trovenza_shell ${TROVENZA_PICTURE_LIBS} trovenza_game trovenza_sdl_platform)
  add_dependencies(trovenza trovenza_levels)

  # Installed, the game finds its data in ../share/trovenza beside its folder.
  install(TARGETS trovenza RUNTIME DESTINATION bin)
  foreach(folder Zelvorantes Mascaras Niveles)
    install(DIRECTORY ${TROVENZA_DATA_DIR}/${folder} DESTINATION share/trovenza OPTIONAL)
  endforeach()
endif()

# --- Tests ------------------------------------------------------------------------------
if(TROVENZA_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)

  # The shell against the headless platform, its clocks moved by hand.
  add_executable(shell_tests
    tests/platform/fake_platform.cpp
    tests/platform/test_main_loop.cpp
    tests/platform/test_data_folder.cpp
    tests/platform/test_options.cpp
  )
  target_link_libraries(shell_tests PRIVATE
    trovenza_shell trovenza_game trovenza_null_platform GTest::gtest GTest::gtest_main)
  gtest_discover_tests(shell_tests DISCOVERY_TIMEOUT 60)

  if(TROVENZA_PLATFORM STREQUAL "sdl")
    add_executable(sdl_platform_tests
      tests/platform/test_keyboard_sdl.cpp
      tests/platform/test_events_sdl.cpp
      tests/platform/test_sound_sdl.cpp
      tests/platform/test_wav_sdl.cpp
      tests/platform/test_message_box_sdl.cpp
    )
    target_link_libraries(sdl_platform_tests PRIVATE
      trovenza_game trovenza_sdl_platform GTest::gtest GTest::gtest_main)
    gtest_discover_tests(sdl_platform_tests DISCOVERY_TIMEOUT 60)

    # The real game under Xvfb, driven by xdotool; the intro alone takes 22 seconds.
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME e2e_sdl
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/e2e/e2e_sdl.py
              --game $<TARGET_FILE:trovenza> --out ${CMAKE_BINARY_DIR}/e2e)
    set_tests_properties(e2e_sdl PROPERTIES TIMEOUT 300)
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/win32/win32.cmake)  # the Windows build, and its test under Wine
