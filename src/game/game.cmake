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
