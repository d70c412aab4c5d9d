// SPDX-License-Identifier: GPL-3.0-or-later
// Sound in the browser: Web Audio, one sound at a time. Each WAV is read once, checked,
// decoded here to samples scaled to the volume, and kept by the page as an audio buffer;
// playing stops the sound playing and starts the new one, so the newest replaces it.
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/wav_guard.h"
#include "game/sound.h"
#include "platform/sound_controls.h"
#include "ports/web/web_page.h"

namespace {

// A page that cannot make an audio context runs silent, and says so once.
EM_JS(void, openAudioContext, (), {
    if (!Module.trovenzaAudio) {
        Module.trovenzaAudio = {context: null, buffers: [], playing: null};
        try {
            var Context = window.AudioContext || window.webkitAudioContext;
            Module.trovenzaAudio.context = new Context();
        } catch (e) {
            err('trovenza: no sound: ' + e);
        }
    }
    var context = Module.trovenzaAudio.context;
    if (context && context.state == 'suspended') context.resume();
});

EM_JS(int, makeAudioBuffer, (const float* samples, int frames, int channels, int rate), {
    var audio = Module.trovenzaAudio;
    if (!audio || !audio.context) return 0;
    try {
        var buffer = audio.context.createBuffer(channels, frames, rate);
        for (var c = 0; c < channels; ++c) {
            var start = (samples >> 2) + c * frames;
            buffer.copyToChannel(HEAPF32.subarray(start, start + frames), c);
        }
        audio.buffers.push(buffer);
        return audio.buffers.length;
    } catch (e) {
        err('trovenza: sound not played: ' + e);
        return 0;
    }
});

EM_JS(void, stopAudioBuffer, (), {
    var audio = Module.trovenzaAudio;
    if (!audio || !audio.playing) return;
    try { audio.playing.stop(); } catch (e) {}
    audio.playing = null;
});

EM_JS(void, playAudioBuffer, (int id), {
    var audio = Module.trovenzaAudio;
    if (!audio || !audio.context || id < 1 || id > audio.buffers.length) return;
    var source = audio.context.createBufferSource();
    source.buffer = audio.buffers[id - 1];
    source.connect(audio.context.destination);
    source.start();
    audio.playing = source;
});

int soundVolume = 100;
bool muted = false;
std::map<std::string, int> buffers;  // 0 for a file that is not played

int32_t readSigned(const unsigned char* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(p[i]) << (8 * i);
    const int shift = 32 - 8 * bytes;
    return static_cast<int32_t>(value << shift) >> shift;
}

// One sample as -1 .. 1.
float sampleAt(const unsigned char* p, const WavLayout& layout) {
    const int bytes = layout.bitsPerSample / 8;
    if (layout.format == WAV_FLOAT) {
        float value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    if (bytes == 1) return static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
    return static_cast<float>(static_cast<double>(readSigned(p, bytes)) / static_cast<double>(1u << (8 * bytes - 1)));
}

// Channel after channel, as the audio buffer takes them, scaled to the volume.
const char* decode(const std::vector<unsigned char>& file, std::vector<float>& samples, WavLayout& layout) {
    if (const char* problem = wavProblem(file.data(), file.size(), &layout)) return problem;
    if (layout.format != WAV_PCM && layout.format != WAV_FLOAT) return "ADPCM is not decoded in the browser";
    const uint64_t frames = layout.dataBytes / layout.blockAlign;
    const int bytes = layout.bitsPerSample / 8;
    samples.resize(static_cast<size_t>(frames * layout.channels));
    const float scale = static_cast<float>(soundVolume) / 100.0f;
    for (uint64_t frame = 0; frame < frames; ++frame) {
        const unsigned char* at = file.data() + layout.dataOffset + frame * layout.blockAlign;
        for (unsigned c = 0; c < layout.channels; ++c)
            samples[static_cast<size_t>(c * frames + frame)] = sampleAt(at + c * bytes, layout) * scale;
    }
    if (frames == 0) return "no samples";
    return nullptr;
}

// A file that is missing or refused is silent, with one line saying why.
int loadSound(const char* path) {
    std::vector<unsigned char> file;
    std::vector<float> samples;
    WavLayout layout{};
    const char* reason = nullptr;
    if (readDataFile(path, file, WAV_MAX_FILE_BYTES, &reason)) reason = decode(file, samples, layout);
    if (reason != nullptr) {
        std::fprintf(stderr, "trovenza: sound %s not played: %s\n", path, reason);
        return 0;
    }
    return makeAudioBuffer(samples.data(), static_cast<int>(samples.size() / layout.channels), layout.channels,
                           static_cast<int>(layout.rate));
}

}  // namespace

void openAudio() { openAudioContext(); }

// Returns at once; a missing, unreadable or refused file is silent and stops the one playing.
void startSound(const char* path) {
    if (muted || path == nullptr) return;
    stopAudioBuffer();
    try {
        auto found = buffers.find(path);
        if (found == buffers.end()) found = buffers.emplace(path, loadSound(path)).first;
        playAudioBuffer(found->second);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "trovenza: sound %s not played: out of memory\n", path);
    }
}

// A sound already decoded was scaled to the old level: each is decoded again as it is next
// played (the page keeps the old buffers; a few small ones for each change the player makes).
void setSoundVolume(int volume) {
    const int level = volume < 0 ? 0 : (volume > 100 ? 100 : volume);
    if (level == soundVolume) return;
    soundVolume = level;
    buffers.clear();
}

void setSoundMuted(bool mute) {
    muted = mute;
    if (muted) stopSound();
}

bool soundMuted() { return muted; }

void stopSound() { stopAudioBuffer(); }
