// SPDX-License-Identifier: GPL-3.0-or-later
// A WAV file, read whole and passed by wavProblem (files/wav_guard.h), decoded by SDL's
// loader from memory and converted to the audio device's format, without a device.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// The converted samples; false (with why in reason) when the file is refused or cannot be
// decoded or converted, or when the conversion would need more than 64 MB. Never throws.
bool decodeSound(const unsigned char* file, std::size_t size, const SDL_AudioSpec& device,
                 std::vector<Uint8>& samples, std::string& reason);

// The whole road from a path: read (regular files only), checked, decoded and converted.
bool readSound(const char* path, const SDL_AudioSpec& device, std::vector<Uint8>& samples, std::string& reason);
