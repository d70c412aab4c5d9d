# SPDX-License-Identifier: GPL-3.0-or-later
# The headless simulator.
add_library(trovenza_sim_core STATIC
  src/sim/sim_core.cpp
)
target_link_libraries(trovenza_sim_core PUBLIC trovenza_replay trovenza_game trovenza_null_platform)

add_executable(trovenza-sim src/sim/main.cpp)
target_link_libraries(trovenza-sim PRIVATE trovenza_sim_core)

if(TROVENZA_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # The scripts of tests/sim/golden end in the worlds kept beside them; what the simulator
  # refuses, it refuses with a message and a failing status.
  add_test(NAME sim_golden
    COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:trovenza-sim> -DDIR=${CMAKE_SOURCE_DIR}/tests/sim/golden
            -DLEVELS=${CMAKE_SOURCE_DIR}/assets -P ${CMAKE_SOURCE_DIR}/tests/sim/run_golden.cmake)
  add_test(NAME sim_errors
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/sim/sim_errors.py
            $<TARGET_FILE:trovenza-sim> ${CMAKE_SOURCE_DIR}/assets)
  # The recordings kept in tests/demos, made by the game, end in the worlds it dumped.
  add_test(NAME demos_sim
    COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:trovenza-sim> -DDIR=${CMAKE_SOURCE_DIR}/tests/demos
            -DLEVELS=${CMAKE_SOURCE_DIR}/assets -P ${CMAKE_SOURCE_DIR}/tests/demos/run_demos.cmake)
endif()
