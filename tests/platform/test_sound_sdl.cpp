// SPDX-License-Identifier: GPL-3.0-or-later
// Sound on SDL, heard through SDL's disk audio driver, which writes what the device plays
// to a file in the device's format (44100 Hz, 16-bit stereo).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/sound.h"
#include "platform/sound_controls.h"
#include "ports/sdl/sdl_backend.h"

namespace fs = std::filesystem;

namespace {

// A PCM WAV whose every sample has one value.
void writeConstantWav(const fs::path& path, int rate, int channels, int bits, int value, int frames) {
    const int blockAlign = channels * bits / 8;
    const uint32_t dataSize = static_cast<uint32_t>(frames * blockAlign);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataSize);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * blockAlign));
    u16(static_cast<uint16_t>(blockAlign));
    u16(static_cast<uint16_t>(bits));
    out.write("data", 4);
    u32(dataSize);
    for (int i = 0; i < frames * channels; ++i) {
        if (bits == 8) {
            out.put(static_cast<char>(value));
        } else {
            u16(static_cast<uint16_t>(value));
        }
    }
}

std::vector<int16_t> leftChannel(const fs::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    std::vector<int16_t> left;
    int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
    return left;
}

void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// One process opens the device once, so the whole story is one test: a sound, a newer one
// that cuts it off, a missing, a FIFO and a refused file that are silent with one line each,
// a WAV in another format converted, and a sound played again after the volume changed.
TEST(SoundSdl, NewestSoundReplacesThePlayingOne) {
    const fs::path dir = fs::temp_directory_path() / ("trovenza_sound_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path capture = dir / "capture.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    writeConstantWav(dir / "long.wav", 44100, 2, 16, 1000, 44100);  // one second
    writeConstantWav(dir / "short.wav", 44100, 2, 16, 2000, 4410);  // a tenth
    writeConstantWav(dir / "other.wav", 11025, 1, 8, 200, 2205);    // 8-bit mono at 11025 Hz
    writeConstantWav(dir / "slow.wav", 1, 1, 8, 200, 4096);          // 1 Hz: refused
    ASSERT_EQ(mkfifo((dir / "fifo.wav").c_str(), 0600), 0);

    openAudio();
    waitMs(100);
    playSound((dir / "long.wav").c_str());
    waitMs(200);
    playSound((dir / "short.wav").c_str());
    waitMs(400);
    testing::internal::CaptureStderr();
    for (int twice = 0; twice < 2; ++twice)
        for (const char* name : {"missing.wav", "fifo.wav", "slow.wav"}) playSound((dir / name).c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "trovenza: sound " + (dir / "missing.wav").string() + " not played: No such file or directory\n" +
                  "trovenza: sound " + (dir / "fifo.wav").string() + " not played: not a regular file\n" +
                  "trovenza: sound " + (dir / "slow.wav").string() + " not played: rate outside 8000 to 96000 Hz\n");
    playSound((dir / "other.wav").c_str());
    waitMs(500);
    setSoundVolume(25);  // the options screen's change, in play: the short sound at a quarter
    playSound((dir / "short.wav").c_str());
    waitMs(300);
    closeAudio();
    setSoundVolume(100);  // the capture file is complete, and a second run opens the device anew

    const std::vector<int16_t> left = leftChannel(capture);
    size_t longFrames = 0;
    size_t shortFrames = 0;
    size_t firstShort = left.size();
    size_t lastShort = 0;
    size_t loudAfterShort = 0;
    size_t quarterFrames = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        if (left[i] == 500) ++quarterFrames;
        if (left[i] == 1000) ++longFrames;
        if (left[i] == 2000) {
            ++shortFrames;
            firstShort = std::min(firstShort, i);
            lastShort = i;
        }
        if (left[i] > 10000 && i > lastShort && shortFrames > 0) ++loudAfterShort;
    }
    EXPECT_GT(longFrames, 0u);
    EXPECT_LT(longFrames, 44100u / 2);  // cut off well before its second was over
    EXPECT_EQ(shortFrames, 4410u);       // the newer one whole, from its first frame
    EXPECT_EQ(lastShort - firstShort + 1, 4410u);
    for (size_t i = lastShort; i < left.size(); ++i) ASSERT_NE(left[i], 1000) << "the cut sound came back at " << i;
    EXPECT_GT(loudAfterShort, 4000u);  // (200 - 128) << 8 = 18432, resampled to four times as many frames
    EXPECT_EQ(quarterFrames, 4410u);    // played again after the volume changed: read again at it

    fs::remove_all(dir);
}

}  // namespace
