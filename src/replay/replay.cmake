# SPDX-License-Identifier: GPL-3.0-or-later
# Scripts, recordings and worlds as text: the game's and the simulator's.
add_library(trovenza_replay STATIC
  src/replay/script.cpp
  src/replay/world_json.cpp
  src/replay/sha256.cpp
)
target_link_libraries(trovenza_replay PUBLIC trovenza_game)
