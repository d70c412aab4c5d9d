# SPDX-License-Identifier: GPL-3.0-or-later
# Readers of outside files: every byte checked before it is trusted.
add_library(trovenza_files STATIC
  src/files/data_file.cpp
  src/files/output_file.cpp
  src/files/int_reader.cpp
  src/files/wav_guard.cpp
  src/files/bmp_guard.cpp
  src/files/bmp_decode.cpp
  src/files/settings_text.cpp
  src/files/message_value.cpp
  src/files/wav_volume.cpp
  src/files/user_dirs.cpp
  src/files/new_file.cpp
  src/files/png_file.cpp
)
target_include_directories(trovenza_files PUBLIC src)
target_link_libraries(trovenza_files PUBLIC trovenza_file_system)
# The screenshots' PNG rows deflated by zlib on Linux (Debian: zlib1g-dev); the Windows and
# browser builds carry no zlib and store them (files/png_file.h).
if(NOT WIN32 AND NOT EMSCRIPTEN)
  find_package(ZLIB REQUIRED)
  target_compile_definitions(trovenza_files PRIVATE TROVENZA_PNG_ZLIB)
  target_link_libraries(trovenza_files PUBLIC ZLIB::ZLIB)
endif()
