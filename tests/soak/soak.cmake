# SPDX-License-Identifier: GPL-3.0-or-later
# A minute of recorded play with the game's resident memory sampled: it must not grow after
# the first 30 seconds. Not under the sanitizers, whose quarantine grows by design.
if(TARGET trovenza AND NOT TROVENZA_SANITIZED)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME soak_memory
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/soak.py --game $<TARGET_FILE:trovenza>)
  # Alone: beside a dozen other games and browsers its resident memory crept up 1 MB at a time
  # (2.0 MB in a minute, where alone it grows by 0.1), which is the machine's, not the game's.
  set_tests_properties(soak_memory PROPERTIES LABELS soak TIMEOUT 300 RUN_SERIAL TRUE)
endif()
