# SPDX-License-Identifier: GPL-3.0-or-later
# The picture and sound readers' harnesses: the BMP check with the decoder, and the WAV
# check with SDL's decoder and the conversion's size check.
trovenza_add_fuzzer(fuzz_bmp ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp.cpp trovenza_files trovenza_null_platform)
if(TARGET trovenza_wav_sdl OR TROVENZA_PLATFORM STREQUAL "sdl")
  trovenza_add_fuzzer(fuzz_wav ${CMAKE_CURRENT_LIST_DIR}/fuzz_wav.cpp trovenza_wav_sdl)
endif()
