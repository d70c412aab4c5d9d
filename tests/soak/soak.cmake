# SPDX-License-Identifier: GPL-3.0-or-later
# A minute of recorded play with the game's heap metered: what it holds must not grow after
# its first 15 seconds. Not under the sanitizers, whose quarantine grows by design.
if(TARGET trovenza AND NOT TROVENZA_SANITIZED)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_library(trovenza_heap_meter SHARED ${CMAKE_CURRENT_LIST_DIR}/heap_meter.c)
  target_compile_options(trovenza_heap_meter PRIVATE -fno-sanitize=all)
  target_link_options(trovenza_heap_meter PRIVATE -fno-sanitize=all)
  add_dependencies(trovenza trovenza_heap_meter)
  add_test(NAME soak_memory
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/soak.py --game $<TARGET_FILE:trovenza>
            --heap-meter $<TARGET_FILE:trovenza_heap_meter>)
  # Alone, so that its frames come at the machine's pace: a leak of some bytes a frame grows
  # with the frames drawn, which a dozen other games and browsers beside it cut to a few.
  set_tests_properties(soak_memory PROPERTIES LABELS soak TIMEOUT 300 RUN_SERIAL TRUE)
endif()
