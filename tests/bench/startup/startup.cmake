# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and memory against their floors, a bare SDL program with the game's window
# (floor.cpp), under an X server of their own: `ctest -L bench --verbose` prints the figures.
# Each passes on a loaded machine; only a game far slower or larger than its floor fails.
if(TROVENZA_BENCH AND TARGET trovenza AND NOT TROVENZA_SANITIZED)
  add_executable(trovenza-floor ${CMAKE_CURRENT_LIST_DIR}/floor.cpp)
  target_include_directories(trovenza-floor PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(trovenza-floor PRIVATE SDL2::SDL2 OpenGL::GL)
  set_target_properties(trovenza-floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TROVENZA_DATA_DIR})

  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(bench_script ${CMAKE_CURRENT_LIST_DIR}/bench_startup.py)
  add_test(NAME bench_startup
    COMMAND Python3::Interpreter ${bench_script} --game $<TARGET_FILE:trovenza>
            --floor $<TARGET_FILE:trovenza-floor> --what startup --max-ratio 3)
  add_test(NAME bench_memory
    COMMAND Python3::Interpreter ${bench_script} --game $<TARGET_FILE:trovenza>
            --floor $<TARGET_FILE:trovenza-floor> --what memory --max-ratio 1.8)
  # Alone: a second software-rendered program would slow the one being timed.
  set_tests_properties(bench_startup bench_memory PROPERTIES LABELS bench TIMEOUT 300 RUN_SERIAL TRUE)
endif()
