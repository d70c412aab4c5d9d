# SPDX-License-Identifier: GPL-3.0-or-later
# The libFuzzer harnesses. Each harness is one file with LLVMFuzzerTestOneInput and a seed
# corpus in tests/fuzz/<name without fuzz_>/; inputs that once crashed it stay there as
# regression inputs.
#
# With TROVENZA_FUZZ (a clang build tree of its own, see .ci/run) each becomes a libFuzzer
# program in <build>/fuzz/, and the target trovenza_fuzzers builds them all;
# tests/fuzz/run_fuzzers.sh runs every one it finds. In the ordinary build with the tests
# each harness is linked with a small driver instead and replays its corpus as a test, so
# the regression inputs are also run by g++ and under the sanitizers of build-asan.
set(TROVENZA_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
if(TROVENZA_FUZZ AND NOT TARGET trovenza_fuzzers)
  add_custom_target(trovenza_fuzzers)
endif()

# trovenza_add_fuzzer(fuzz_NAME SOURCE [LIBRARIES...])
function(trovenza_add_fuzzer name source)
  string(REGEX REPLACE "^fuzz_" "" corpus ${name})
  if(TROVENZA_FUZZ)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(trovenza_fuzzers ${name})
  elseif(TROVENZA_TESTS)
    add_executable(${name}_replay ${source} ${TROVENZA_FUZZ_DIR}/replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARGN})
    add_test(NAME ${name}_replay
             COMMAND ${name}_replay ${TROVENZA_FUZZ_DIR}/${corpus})
  endif()
endfunction()

trovenza_add_fuzzer(fuzz_level ${TROVENZA_FUZZ_DIR}/fuzz_level.cpp trovenza_game trovenza_null_platform)
trovenza_add_fuzzer(fuzz_script ${TROVENZA_FUZZ_DIR}/fuzz_script.cpp trovenza_sim_core)

# The picture and sound readers' harnesses.
include(${CMAKE_CURRENT_LIST_DIR}/media.cmake)
