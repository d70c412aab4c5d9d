# SPDX-License-Identifier: GPL-3.0-or-later
# The on-screen font dumped into C++ source, for the web build, which cannot ask the system
# for a font at run time. Built on demand only (scripts/build-web.sh): the desktop game
# renders its glyphs itself at start-up.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
find_package(Freetype QUIET)
find_package(Fontconfig QUIET)
if(Freetype_FOUND AND Fontconfig_FOUND)
  add_executable(trovenza-glyphs EXCLUDE_FROM_ALL tools/glyphs/dump_glyphs.cpp src/platform/sdl/font_match.cpp)
  target_include_directories(trovenza-glyphs PRIVATE src)  # the game's own font lookup
  target_link_libraries(trovenza-glyphs PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
endif()
