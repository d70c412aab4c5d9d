# SPDX-License-Identifier: GPL-3.0-or-later
# The frame rate of play against its floor (trovenza-floor --loop, tests/bench/startup/), on
# an 800 x 600 screen drawn straight and on a 1920 x 1080 one scaled, each under an X server
# of its own: `ctest -L bench --verbose` prints the ratios. Each passes on a loaded machine;
# only a game grossly slower than its floor fails.
if(TARGET trovenza-floor)
  set(frame_rate_script ${CMAKE_CURRENT_LIST_DIR}/bench_frame_rate.py)
  add_test(NAME bench_frame_rate_straight
    COMMAND Python3::Interpreter ${frame_rate_script} --game $<TARGET_FILE:trovenza>
            --floor $<TARGET_FILE:trovenza-floor> --screen 800x600 --min-ratio 0.6)
  add_test(NAME bench_frame_rate_scaled
    COMMAND Python3::Interpreter ${frame_rate_script} --game $<TARGET_FILE:trovenza>
            --floor $<TARGET_FILE:trovenza-floor> --screen 1920x1080 --min-ratio 0.6)
  # Alone: a second software-rendered program would slow the one being timed.
  set_tests_properties(bench_frame_rate_straight bench_frame_rate_scaled PROPERTIES
    LABELS bench TIMEOUT 300 RUN_SERIAL TRUE)
endif()
