# SPDX-License-Identifier: GPL-3.0-or-later
# The game rules: pure C++, no platform, no OpenGL.
add_library(trovenza_game STATIC
  src/game/world.cpp
  src/game/world_step.cpp
  src/game/level.cpp
  src/game/level_names.cpp
  src/game/player.cpp
  src/game/formation.cpp
  src/game/collision.cpp
  src/game/sound_log.cpp
)
target_include_directories(trovenza_game PUBLIC src)
target_link_libraries(trovenza_game PUBLIC trovenza_input trovenza_files)

if(TROVENZA_TESTS)
  # The rules against the world, stepped as the simulator steps it, and the script it reads.
  add_executable(game_tests
    tests/game/test_input.cpp
    tests/game/test_key_map.cpp
    tests/game/test_level.cpp
    tests/game/test_player.cpp
    tests/game/test_formation.cpp
    tests/game/test_collision.cpp
    tests/sim/test_script.cpp
  )
  target_link_libraries(game_tests PRIVATE trovenza_sim_core GTest::gtest GTest::gtest_main)
  gtest_discover_tests(game_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/assets DISCOVERY_TIMEOUT 60)
endif()
