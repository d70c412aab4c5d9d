# SPDX-License-Identifier: GPL-3.0-or-later
# The headless simulator.
add_library(trovenza_sim_core STATIC
  src/sim/sim_core.cpp
)
target_link_libraries(trovenza_sim_core PUBLIC trovenza_replay trovenza_game trovenza_null_platform)

add_executable(trovenza-sim src/sim/main.cpp)
target_link_libraries(trovenza-sim PRIVATE trovenza_sim_core)
