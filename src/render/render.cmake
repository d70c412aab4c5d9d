# SPDX-License-Identifier: GPL-3.0-or-later
# The picture: textures, masked sprites, the game scene, the intro and the bitmap text.
# trovenza_render is the shared drawing code over the BMP reader every platform shares
# (files/bmp_decode.h). Under it sits the backend's seam, the glyphs (platform/font.h):
# on the SDL build trovenza_render_sdl implements them (src/ports/sdl/sdl.cmake) and
# trovenza_render links it, so a program links trovenza_render alone. A Windows backend
# links its own in the same way. No platform library is carried: the program or test that
# links the picture picks one. The browser compiles the same sources into its program.
set(TROVENZA_RENDER_SOURCES
  src/render/textures.cpp
  src/render/sprites.cpp
  src/render/game_scene.cpp
  src/render/scene.cpp
  src/render/bitmap_text.cpp
  src/render/options_screen_draw.cpp
  src/render/frame.cpp
  src/render/paused_frame.cpp
  src/render/level_display_draw.cpp
  src/render/keys_hint_draw.cpp
  src/render/plate_text.cpp
)
set(TROVENZA_INTRO_CLOCK_SOURCES src/render/intro_clock.cpp src/render/words.cpp)
if(TROVENZA_PLATFORM STREQUAL "web")
  return()
endif()
find_package(OpenGL REQUIRED)

add_library(trovenza_render STATIC ${TROVENZA_RENDER_SOURCES})
target_link_libraries(trovenza_render PUBLIC trovenza_intro_clock trovenza_files trovenza_game trovenza_input OpenGL::GL)
# The pictures are read ahead on a thread of their own where the standard library has
# threads: not with the Windows cross compiler's Win32 thread model (textures.cpp).
if(NOT WIN32)
  target_compile_definitions(trovenza_render PRIVATE TROVENZA_READ_AHEAD)
endif()

# The intro's clock, which the picture reads and the shell's loop and comforts ask, and the
# picture's texts in both languages; without OpenGL, so that the shell's tests, which record
# the picture instead, link them too.
add_library(trovenza_intro_clock STATIC ${TROVENZA_INTRO_CLOCK_SOURCES})
target_include_directories(trovenza_intro_clock PUBLIC src)

# The frame's target and its scaling to the screen; the window layer links it.
add_library(trovenza_frame_scaler STATIC src/render/frame_scaler.cpp)
target_include_directories(trovenza_frame_scaler PUBLIC src)
target_link_libraries(trovenza_frame_scaler PUBLIC OpenGL::GL)


# Offscreen OpenGL for the pixel tests and the benchmark: OSMesa, no X server. It must come
# before libGL on the link line, or the GL calls go to libGL's dispatcher, which has no context.
find_library(TROVENZA_OSMESA_LIBRARY OSMesa)
find_path(TROVENZA_OSMESA_INCLUDE GL/osmesa.h)

if(TROVENZA_TESTS AND TROVENZA_PLATFORM STREQUAL "sdl")
  if(NOT TROVENZA_OSMESA_LIBRARY OR NOT TROVENZA_OSMESA_INCLUDE)
    message(FATAL_ERROR "The picture's tests need OSMesa (Debian: libosmesa6-dev)")
  endif()
  find_package(SDL2 REQUIRED)

  add_library(trovenza_offscreen STATIC tests/render/offscreen.cpp)
  target_include_directories(trovenza_offscreen PUBLIC ${TROVENZA_OSMESA_INCLUDE} tests)
  target_link_libraries(trovenza_offscreen PUBLIC ${TROVENZA_OSMESA_LIBRARY} trovenza_render
                        trovenza_game trovenza_null_platform SDL2::SDL2)

  add_executable(render_tests
    tests/render/test_bmp_reader.cpp
    tests/render/test_textures.cpp
    tests/render/test_sprites.cpp
    tests/render/test_scene.cpp
    tests/render/test_text.cpp
    tests/render/test_intro.cpp
    tests/render/test_frame_scaler.cpp
    tests/render/test_overlays.cpp
  )
  target_link_libraries(render_tests PRIVATE trovenza_offscreen trovenza_frame_scaler GTest::gtest
                        GTest::gtest_main)
  gtest_discover_tests(render_tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TROVENZA_NO_DIALOGS=1"
    DISCOVERY_TIMEOUT 60)

  # The running game's picture under Xvfb, once the game itself is a target: its platform's
  # file is read after this one, so the test is added when the whole file has been read.
  function(trovenza_render_screens_test)
    if(NOT TARGET trovenza)
      return()
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME render_screens
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/render/e2e_screens.py
              $<TARGET_FILE:trovenza> ${TROVENZA_DATA_DIR} ${CMAKE_BINARY_DIR}/render-screens)
    # Alone: two games rendering in software on a small machine slow each other's frames,
    # and both this test and the platform's end-to-end run keep to wall-clock moments.
    set_tests_properties(render_screens PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
    if(TARGET trovenza_no_dlclose)
      set_tests_properties(render_screens PROPERTIES
        ENVIRONMENT "TROVENZA_E2E_PRELOAD=$<TARGET_FILE:trovenza_no_dlclose>")
    endif()
  endfunction()
  cmake_language(DEFER CALL trovenza_render_screens_test)
endif()

if(TROVENZA_BENCH AND TROVENZA_PLATFORM STREQUAL "sdl" AND TROVENZA_OSMESA_LIBRARY AND TROVENZA_OSMESA_INCLUDE)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(render_bench bench/bench_render.cpp tests/render/offscreen.cpp)
    target_include_directories(render_bench PRIVATE ${TROVENZA_OSMESA_INCLUDE} tests)
    target_link_libraries(render_bench PRIVATE ${TROVENZA_OSMESA_LIBRARY} trovenza_render
                          trovenza_game trovenza_null_platform SDL2::SDL2
                          benchmark::benchmark)
    target_compile_definitions(render_bench PRIVATE TROVENZA_DATA_DIR="${TROVENZA_DATA_DIR}")
  endif()
endif()
