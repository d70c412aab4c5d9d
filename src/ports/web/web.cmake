# SPDX-License-Identifier: GPL-3.0-or-later
# The web build: the game for the browser and the simulator for node, in WebAssembly through
# emscripten. scripts/build-web.sh configures it (emcmake, TROVENZA_PLATFORM=web) with the
# art generator and the glyph dumper built for the build machine, as the Windows build does.
#
#   trovenza.js + trovenza.wasm + trovenza.data   the game, its data packaged at the root
#   trovenza-sim.js + trovenza-sim.wasm           the simulator, for node, reading the real files
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "TROVENZA_PLATFORM=web needs emscripten's toolchain (emcmake cmake ...)")
endif()
set(TROVENZA_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})

# Debian's emscripten ships its cache of system libraries frozen: unfrozen, the first build
# on a machine builds the ones it needs into it. Its JavaScript optimiser finds Debian's acorn
# through NODE_PATH. Set for every step, so that a plain `cmake --build` of this tree works.
set(trovenza_emscripten_env "${CMAKE_COMMAND} -E env EM_FROZEN_CACHE= NODE_PATH=/usr/share/nodejs")
set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE "${trovenza_emscripten_env}")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${trovenza_emscripten_env}")

# The on-screen font, dumped into source on the build machine (tools/glyphs).
set(TROVENZA_GLYPH_DUMPER "" CACHE FILEPATH "trovenza-glyphs built for this machine")
if(NOT TROVENZA_GLYPH_DUMPER)
  message(FATAL_ERROR "Set TROVENZA_GLYPH_DUMPER to a trovenza-glyphs built for this machine")
endif()
set(trovenza_web_glyphs ${CMAKE_BINARY_DIR}/glyphs_web.cpp)
add_custom_command(
  OUTPUT ${trovenza_web_glyphs}
  COMMAND ${TROVENZA_GLYPH_DUMPER} ${trovenza_web_glyphs}
  DEPENDS ${TROVENZA_GLYPH_DUMPER}
  COMMENT "Dumping the on-screen font"
  VERBATIM)

add_executable(trovenza
  ${TROVENZA_SHELL_SOURCES}
  src/shell/globals.cpp
  src/platform/gl_window.cpp
  src/platform/message_box.cpp
  ${TROVENZA_RENDER_SOURCES}
  src/render/frame_scaler.cpp
  ${TROVENZA_INTRO_CLOCK_SOURCES}
  ${TROVENZA_WEB_DIR}/main_web.cpp
  ${TROVENZA_WEB_DIR}/page_web.cpp
  ${TROVENZA_WEB_DIR}/clock_web.cpp
  ${TROVENZA_WEB_DIR}/events_web.cpp
  ${TROVENZA_WEB_DIR}/folder_web.cpp
  ${TROVENZA_WEB_DIR}/window_web.cpp
  ${TROVENZA_WEB_DIR}/platform_facts_web.cpp
  ${TROVENZA_WEB_DIR}/gl_state_web.cpp
  ${TROVENZA_WEB_DIR}/gl_batch_web.cpp
  ${TROVENZA_WEB_DIR}/text_web.cpp
  ${TROVENZA_WEB_DIR}/keyboard_web.cpp
  ${TROVENZA_WEB_DIR}/controls_web.cpp
  ${TROVENZA_WEB_DIR}/input_web.cpp
  ${TROVENZA_WEB_DIR}/sound_web.cpp
  ${TROVENZA_WEB_DIR}/message_box_web.cpp
  ${TROVENZA_WEB_DIR}/settings_store_web.cpp
  ${TROVENZA_WEB_DIR}/keepsakes_web.cpp
  src/platform/worker_thread_none.cpp
  ${trovenza_web_glyphs}
)
target_link_libraries(trovenza PRIVATE trovenza_replay trovenza_game)
set_target_properties(trovenza PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TROVENZA_DATA_DIR})
add_dependencies(trovenza trovenza_art trovenza_levels)
# The data folders go into trovenza.data, laid out at the root of the program's file system.
set(trovenza_web_data)
foreach(folder Zelvorantes Mascaras Niveles)
  list(APPEND trovenza_web_data "SHELL:--preload-file ${TROVENZA_DATA_DIR}/${folder}@/${folder}")
endforeach()
# The recordings that come with the page, at demos/ beside the data: the only ones ?play= may
# name (g_options.playOnlyFrom).
file(GLOB trovenza_web_demos CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/demos/*.rec)
foreach(demo ${trovenza_web_demos})
  get_filename_component(name ${demo} NAME)
  list(APPEND trovenza_web_data "SHELL:--preload-file ${demo}@/demos/${name}")
endforeach()
# A function that makes a fresh instance of the program, each on its own memory: the page
# makes one per game ("play again" needs no reload) and calls main at the player's start, so
# that the settings chosen on its start screen are the ones read.
target_link_options(trovenza PRIVATE
  -sMODULARIZE=1
  -sEXPORT_NAME=createTrovenza
  -sEXPORTED_RUNTIME_METHODS=callMain,FS
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  ${trovenza_web_data})
set_target_properties(trovenza PROPERTIES LINK_DEPENDS "${TROVENZA_ART_OUTPUTS};${TROVENZA_LEVEL_COPIES};${trovenza_web_demos}")

# The simulator, for node: the same command line and output, the real file system beneath.
# Compiled as it is loaded: the asynchronous way would fetch the .wasm, which node's fetch
# cannot do with a file's path.
target_link_options(trovenza-sim PRIVATE
  -sENVIRONMENT=node
  -sNODERAWFS=1
  -sWASM_ASYNC_COMPILATION=0
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1)
