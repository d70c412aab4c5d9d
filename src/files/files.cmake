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
)
target_include_directories(trovenza_files PUBLIC src)
