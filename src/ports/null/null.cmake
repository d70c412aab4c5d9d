# SPDX-License-Identifier: GPL-3.0-or-later
# The headless platform: clocks moved by hand, keys from a snapshot, sounds recorded, a
# scripted message queue and window, settings kept in memory.
# A platform library carries the program-wide objects (shell/globals.cpp) and is linked
# after the game library and the shell, which call into it. A program pulls in only the
# files whose functions it calls: the simulator, which runs no shell, none of the window's.
add_library(trovenza_null_platform STATIC
  src/shell/globals.cpp
  src/ports/null/input_null.cpp
  src/ports/null/sound_recorder.cpp
  src/ports/null/clock_null.cpp
  src/ports/null/null_platform.cpp
  src/ports/null/events_null.cpp
  src/ports/null/window_null.cpp
  src/ports/null/folder_null.cpp
  src/ports/null/platform_facts_null.cpp
  src/ports/null/settings_store_null.cpp
  src/ports/null/keepsakes_null.cpp
  src/platform/worker_thread_none.cpp
  src/platform/message_box.cpp
  src/ports/null/message_box_null.cpp
)
target_link_libraries(trovenza_null_platform PUBLIC trovenza_game)
