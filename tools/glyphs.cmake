# SPDX-License-Identifier: GPL-3.0-or-later
# The on-screen font dumped into C++ source, for the web build, which cannot ask the system
# for a font at run time. Built on demand only (scripts/build-web.sh): the desktop game
# renders its glyphs itself at start-up. The glyphs come from one file, the Liberation Mono
# Bold of fonts-liberation, whatever else the build machine has installed.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
set(TROVENZA_WEB_FONT /usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf CACHE FILEPATH
    "The font file the web build's glyphs are dumped from (fonts-liberation's Liberation Mono Bold)")
find_package(Freetype QUIET)
if(Freetype_FOUND)
  add_executable(trovenza-glyphs EXCLUDE_FROM_ALL tools/glyphs/dump_glyphs.cpp)
  target_include_directories(trovenza-glyphs PRIVATE src)  # the game's font sizes
  target_compile_definitions(trovenza-glyphs PRIVATE TROVENZA_WEB_FONT="${TROVENZA_WEB_FONT}")
  target_link_libraries(trovenza-glyphs PRIVATE Freetype::Freetype)
endif()
