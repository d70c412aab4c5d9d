// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling a whole WAV file's samples to a volume, for a sound call that plays files as they
// are and has no volume of its own.
#pragma once

#include <cstdint>
#include <vector>

// Scales the samples of an uncompressed 8- or 16-bit PCM WAV held in wav to volume percent
// (0 .. 100), toward silence. False, with wav untouched, for anything else: a file that is not
// such a WAV, or whose chunks run past its end.
bool scaleWavVolume(std::vector<uint8_t>& wav, int volume);
