# SPDX-License-Identifier: GPL-3.0-or-later
# The key snapshot the rules read.
add_library(trovenza_input STATIC
  src/input/input_devices.cpp
  src/input/key_map.cpp
  src/input/pad_map.cpp
  src/input/input_used.cpp
)
target_include_directories(trovenza_input PUBLIC src)
