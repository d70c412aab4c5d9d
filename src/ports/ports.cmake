# SPDX-License-Identifier: GPL-3.0-or-later
# The real game: the shell every platform shares (src/shell/shell.cmake), the picture
# (src/render/render.cmake), and the platform layer picked at build time (TROVENZA_PLATFORM),
# each in its own file, linked into build/trovenza beside its data.
find_package(OpenGL REQUIRED)

# --- The picture ---------------------------------------------------------------------------
set(TROVENZA_PICTURE_LIBS trovenza_render)
if(TROVENZA_PLATFORM STREQUAL "sdl")
  list(APPEND TROVENZA_PICTURE_LIBS trovenza_render_sdl)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/sdl/sdl.cmake)      # the SDL build, and its tests
include(${CMAKE_CURRENT_LIST_DIR}/win32/win32.cmake)  # the Windows build, and its test under Wine
