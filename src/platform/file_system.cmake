# SPDX-License-Identifier: GPL-3.0-or-later
# The system's files (platform/file_system.h): the body of the system the build is for,
# whichever backend runs on it, under every library that reads or writes a file. The files'
# room links it, so the game, the simulator, the fuzzers and the tools all carry it.
if(WIN32)
  add_library(trovenza_file_system STATIC src/ports/win32/file_system_win32.cpp)
else()
  add_library(trovenza_file_system STATIC src/platform/file_system_posix.cpp)
endif()
target_include_directories(trovenza_file_system PUBLIC src)

if(TROVENZA_TESTS AND NOT WIN32)
  add_executable(file_system_tests tests/platform/test_file_system.cpp)
  target_link_libraries(file_system_tests PRIVATE trovenza_file_system GTest::gtest GTest::gtest_main)
  gtest_discover_tests(file_system_tests DISCOVERY_TIMEOUT 60)
endif()
