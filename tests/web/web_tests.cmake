# SPDX-License-Identifier: GPL-3.0-or-later
# The web version: built with emscripten into <build>/web by scripts/build-web.sh (the first
# build on a machine also builds emscripten's system libraries, which takes a while), then
# played in headless Chromium and its simulator run under node against the native one.
# Screenshots of the browser tests go to <build>/web-tests/.
#   -DTROVENZA_WEB_TESTS=OFF   skips all of it (no emscripten, node or Chromium needed)
# Run once, in the ordinary build: the sanitizers have nothing to check in a browser.
option(TROVENZA_WEB_TESTS "Build the web version and test it in headless Chromium and node" ON)

if(TROVENZA_WEB_TESTS AND NOT TROVENZA_SANITIZED)
  set(TROVENZA_WEB_DIR ${CMAKE_BINARY_DIR}/web)
  set(web_tests_out ${CMAKE_BINARY_DIR}/web-tests)
  find_program(TROVENZA_NODE NAMES node nodejs DOC "node, to run the simulator built for it")
  if(NOT TROVENZA_NODE)
    set(TROVENZA_NODE node)  # named in the test's failure rather than stopping the configure
  endif()

  # The build is a test so that CTest can give it the whole machine: its compiles use both
  # cores, and the tests that need it wait for it.
  add_test(NAME web_build COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-web.sh ${TROVENZA_WEB_DIR})
  set_tests_properties(web_build PROPERTIES FIXTURES_SETUP web TIMEOUT 2400 RUN_SERIAL TRUE)

  add_test(NAME web_sim
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/web_sim.py ${TROVENZA_NODE}
            ${TROVENZA_WEB_DIR}/trovenza-sim.js $<TARGET_FILE:trovenza-sim> ${CMAKE_SOURCE_DIR})
  # The browser tests time the intro's moments: alone on the machine, they leave the other
  # timed tests alone too.
  # web_frames: the frames pixel for pixel against tests/web/frames/; web_touch: the touch
  # buttons on phone-sized screens; web_offline: the first visit's bytes, offline play and
  # the manifest; web_options_screen: the options screen on F1; web_options_touch: the
  # options screen by touches alone, and the touch buttons' size and hand; web_page: the start screen's
  # keys and settings, the page's language, a hidden page and another game in the same page;
  # web_again: sixty games in one page, each ended one freed; web_scaling: the canvas as
  # --scaling asks; web_language: the page and the options screen in the browser's language
  # or the kept one.
  # The glyph table from fonts-liberation's file, whatever fontconfig would answer.
  add_test(NAME web_glyphs
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/web_glyphs.py ${TROVENZA_WEB_DIR}/wasm ${TROVENZA_WEB_FONT})
  set_tests_properties(web_glyphs PROPERTIES FIXTURES_REQUIRED web TIMEOUT 60)

  foreach(name web_play web_options web_frames web_touch web_offline web_options_screen web_options_touch web_page
          web_again web_scaling web_language)
    add_test(NAME ${name}
      COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/${name}.py ${TROVENZA_WEB_DIR} ${web_tests_out})
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endforeach()
  set_tests_properties(web_sim web_play web_options web_frames web_touch web_offline web_options_screen
    web_options_touch web_page web_again web_scaling web_language PROPERTIES FIXTURES_REQUIRED web TIMEOUT 300)
  # web_keepsakes: a game recorded, downloaded, dropped on the page again and watched to the
  # simulator's world; a picture of the frame; bad recordings refused with their reasons.
  add_test(NAME web_keepsakes
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/web_keepsakes.py ${TROVENZA_WEB_DIR} ${web_tests_out}
            $<TARGET_FILE:trovenza-sim> ${TROVENZA_DATA_DIR})
  set_tests_properties(web_keepsakes PROPERTIES RUN_SERIAL TRUE FIXTURES_REQUIRED web TIMEOUT 400)
  # web_remap: fire given to Z on the options screen with keys, kept over a reload, Space
  # no more; Z's game saved by the page and ended by the simulator in the page's world.
  add_test(NAME web_remap
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/web_remap.py ${TROVENZA_WEB_DIR} ${web_tests_out}
            $<TARGET_FILE:trovenza-sim> ${TROVENZA_DATA_DIR})
  set_tests_properties(web_remap PROPERTIES RUN_SERIAL TRUE FIXTURES_REQUIRED web TIMEOUT 300)
  # The frame rate, processor time and stalls of play and the intro against a plain WebGL
  # page drawing the same pictures, uncapped (`ctest -L bench --verbose` prints them): three
  # alternating runs of each and a full intro, a few minutes on a busy machine.
  add_test(NAME web_bench
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/web_bench.py ${TROVENZA_WEB_DIR})
  set_tests_properties(web_bench PROPERTIES LABELS bench RUN_SERIAL TRUE FIXTURES_REQUIRED web TIMEOUT 900)
endif()
