# SPDX-License-Identifier: GPL-3.0-or-later
# The game's pictures, masks and sounds, painted by tools/art and written into the data
# folders beside the game on every build: nothing binary lives in the repository.

add_library(trovenza_art_paint STATIC
  tools/art/raster.cpp
  tools/art/stroke_font.cpp
  tools/art/files.cpp
  tools/art/sprite_canvas.cpp
  tools/art/penguin.cpp
  tools/art/aliens.cpp
  tools/art/explosions.cpp
  tools/art/shots.cpp
  tools/art/screens.cpp
  tools/art/sounds.cpp
  tools/art/icon.cpp
)
target_include_directories(trovenza_art_paint PUBLIC tools/art)
# Painting a few million pixels wants the optimiser even in a debug build.
target_compile_options(trovenza_art_paint PRIVATE -O2)

add_executable(trovenza-art tools/art/generate_main.cpp)
target_link_libraries(trovenza-art PRIVATE trovenza_art_paint)

# Every file the generator writes, so that the build knows when they are missing.
set(TROVENZA_ART_FILES)
foreach(i RANGE 0 19)
  string(REGEX REPLACE "^([0-9])$" "0\\1" n ${i})
  list(APPEND TROVENZA_ART_FILES Zelvorantes/tux${n}.BMP Mascaras/Mtux${n}.BMP)
endforeach()
foreach(i RANGE 0 2)
  list(APPEND TROVENZA_ART_FILES Zelvorantes/alien${i}.BMP Mascaras/Malien${i}.BMP)
endforeach()
foreach(i RANGE 0 6)
  list(APPEND TROVENZA_ART_FILES Zelvorantes/explonave0${i}.BMP Mascaras/Mexplonave0${i}.BMP)
endforeach()
foreach(i RANGE 0 9)
  list(APPEND TROVENZA_ART_FILES Zelvorantes/explosion0${i}.BMP Mascaras/Mexplosion0${i}.BMP)
endforeach()
list(APPEND TROVENZA_ART_FILES
  Zelvorantes/Laser.BMP Mascaras/MLaser.BMP
  Zelvorantes/LaserMalos.BMP Mascaras/MLaserMalos.BMP
  Zelvorantes/Fondo.BMP Zelvorantes/Presentacion.BMP Zelvorantes/GameOver.BMP
  Zelvorantes/fx38.wav Zelvorantes/gun5.wav Zelvorantes/exp0.wav)
# The window's icon, and the desktop's icons that the install puts in the hicolor theme.
set(TROVENZA_ICON_SIZES 32 64 128 256)
list(APPEND TROVENZA_ART_FILES trovenza-icon.bmp icons/trovenza.svg icons/trovenza.ico)
foreach(size ${TROVENZA_ICON_SIZES})
  list(APPEND TROVENZA_ART_FILES icons/trovenza-${size}.png)
endforeach()
list(TRANSFORM TROVENZA_ART_FILES PREPEND ${TROVENZA_DATA_DIR}/ OUTPUT_VARIABLE TROVENZA_ART_OUTPUTS)

# A cross build (the Windows game) cannot run its own generator: point
# TROVENZA_ART_GENERATOR at a trovenza-art built for this machine, or let CMake run it
# through CMAKE_CROSSCOMPILING_EMULATOR.
set(TROVENZA_ART_GENERATOR "" CACHE FILEPATH "A trovenza-art to run instead of the one built here")
if(TROVENZA_ART_GENERATOR)
  set(trovenza_art_command ${TROVENZA_ART_GENERATOR})
else()
  set(trovenza_art_command trovenza-art)
endif()

add_custom_command(
  OUTPUT ${TROVENZA_ART_OUTPUTS}
  COMMAND ${trovenza_art_command} ${TROVENZA_DATA_DIR}
  DEPENDS trovenza-art
  COMMENT "Painting the pictures and sounds"
  VERBATIM)
add_custom_target(trovenza_art ALL DEPENDS ${TROVENZA_ART_OUTPUTS})

# The contact sheet: every picture and mask on one page, to look at.
# Built beside the desktop game only (the Windows cross-build has no SDL to find).
find_package(SDL2 QUIET)
if(SDL2_FOUND)
  add_executable(trovenza-contact-sheet tools/art/contact_sheet.cpp)
  # Reads with the game's own BMP decoder (trovenza_files);
  # the null platform stands in for the message box of the reader it is linked beside.
  target_link_libraries(trovenza-contact-sheet PRIVATE trovenza_art_paint trovenza_files trovenza_null_platform)
endif()

if(TROVENZA_TESTS)
  find_package(SDL2 REQUIRED)
  add_executable(art_tests tests/art/test_art_files.cpp)
  target_link_libraries(art_tests PRIVATE trovenza_game trovenza_null_platform SDL2::SDL2
                        GTest::gtest GTest::gtest_main)
  target_compile_definitions(art_tests PRIVATE
    TROVENZA_DATA_DIR="${TROVENZA_DATA_DIR}"
    TROVENZA_ART_EXE="$<TARGET_FILE:trovenza-art>")
  add_dependencies(art_tests trovenza_art)
  gtest_discover_tests(art_tests DISCOVERY_TIMEOUT 60)

  if(TARGET trovenza-contact-sheet)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME contact_sheet_gaps
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/art/contact_sheet_gaps.py
              $<TARGET_FILE:trovenza-contact-sheet> ${TROVENZA_DATA_DIR})
  endif()
endif()
