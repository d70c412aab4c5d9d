// SPDX-License-Identifier: GPL-3.0-or-later
// WAV files through the check, SDL's decoder and the conversion to the device's format,
// without a device: what each valid form gives, and that each hostile one is refused with
// its reason, quickly and within a bounded amount of memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "../peak_memory.h"
#include "ports/sdl/wav_sdl.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Builds WAV files in memory, valid and broken, and checks what decodeSound and readSound make of
// them. The byte writers feed Wav::bytes(), which lays out the chunks; pcm, imaAdpcm and msAdpcm
// give well-formed starting points, and with() changes a field or two for one case. The tests then
// compare the length of the converted sound, or the reason for a refusal, against a table. The
// last two tests go further, one to real paths on disk and the other to a child process whose peak
// memory is measured.
void put16(Bytes& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}
// Low half first, so the file is little-endian whatever the host: 0x11223344 becomes 44 33 22 11.
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A WAV file built field by field, so that a case can say which one is wrong.
struct Wav {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: channels * bits / 8
    Bytes formatExtra;    // after the 16 plain bytes, its size word included
    Bytes data;
    bool dataFirst = false;
    int64_t dataSizeChange = 0;  // what the data chunk's header claims beyond its bytes

    // Sizes are computed from the contents, so a file is consistent unless a field asks otherwise.
    // No value is checked, which lets the same code write the refused forms.
    Bytes bytes() const {
        Bytes fmt;
        // Only a negative blockAlign selects the computed size. The division is in whole bytes, so
        // 4-bit mono would give 0; the ADPCM builders therefore set their own.
        const uint16_t align = static_cast<uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8);
        put16(fmt, format);
        put16(fmt, channels);
        put32(fmt, rate);
        put32(fmt, rate * align);
        put16(fmt, align);
        put16(fmt, bits);
        fmt.insert(fmt.end(), formatExtra.begin(), formatExtra.end());
        Bytes fmtChunk = {'f', 'm', 't', ' '};
        put32(fmtChunk, static_cast<uint32_t>(fmt.size()));
        fmtChunk.insert(fmtChunk.end(), fmt.begin(), fmt.end());
        // RIFF chunks start at even offsets. The pad byte is not counted in the chunk's own size,
        // written above.
        if (fmt.size() % 2) fmtChunk.push_back(0);
        Bytes dataChunk = {'d', 'a', 't', 'a'};
        // Added in 64 bits, then cut to the header's 32: 100 bytes of data with a change of
        // 0xffffff00 claim 0xffffff64, nearly 4 GB.
        put32(dataChunk, static_cast<uint32_t>(static_cast<int64_t>(data.size()) + dataSizeChange));
        dataChunk.insert(dataChunk.end(), data.begin(), data.end());
        Bytes out = {'R', 'I', 'F', 'F'};
        // The 4 is the WAVE tag; the RIFF tag and this size word are not counted. The real chunk
        // lengths are used, so dataSizeChange falsifies the data header alone.
        put32(out, static_cast<uint32_t>(4 + fmtChunk.size() + dataChunk.size()));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        const Bytes& first = dataFirst ? dataChunk : fmtChunk;
        const Bytes& second = dataFirst ? fmtChunk : dataChunk;
        out.insert(out.end(), first.begin(), first.end());
        out.insert(out.end(), second.begin(), second.end());
        return out;
    }
};

// Repeats the whole list, so two values make one stereo frame: {0.1f, 0.2f} 960000 times is
// 7,680,000 bytes.
Bytes floats(std::initializer_list<float> values, std::size_t repeat) {
    Bytes out;
    for (std::size_t i = 0; i < repeat; ++i)
        for (float v : values) {
            uint32_t word;
            // Copies the float's bits unchanged, NaN and infinity included; a cast would convert
            // the number instead.
            std::memcpy(&word, &v, 4);
            put32(out, word);
        }
    return out;
}

// The extensible form's tail: valid bits, channel mask, and the sub-format's GUID.
Bytes extensible(uint16_t subFormat, uint16_t bits) {
    Bytes out;
    // The bytes after this word: 2 for the valid bits, 4 for the mask, 2 for the sub-format and
    // the 14 below.
    put16(out, 22);
    put16(out, bits);
    put32(out, 0);
    put16(out, subFormat);
    out.insert(out.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71});
    return out;
}

// IMA ADPCM: the extra word gives the frames a block holds, 1 + 2 * (block - 4 * channels) / channels.
Wav imaAdpcm(uint16_t blockAlign, std::size_t blocks) {
    Wav wav;
    wav.format = 0x11;
    wav.bits = 4;
    wav.blockAlign = blockAlign;
    put16(wav.formatExtra, 2);
    // The mono case of the formula: a 256-byte block holds 1 + 2 * 252 = 505 frames, so five
    // blocks at 25250 Hz last 0.1 seconds.
    put16(wav.formatExtra, static_cast<uint32_t>(1 + 2 * (blockAlign - 4)));
    wav.data.assign(blockAlign * blocks, 0);
    return wav;
}

// MS ADPCM, with the seven standard coefficient pairs; each block starts with predictor 0,
// a delta of 16 and two silent samples.
Wav msAdpcm(uint16_t blockAlign, std::size_t blocks) {
    Wav wav;
    wav.format = 2;
    wav.bits = 4;
    wav.blockAlign = blockAlign;
    // The bytes that follow: two words, then seven pairs of 16-bit coefficients, 4 + 28 = 32.
    put16(wav.formatExtra, 32);
    // A mono block spends 7 bytes on its header, which already holds two samples; each later byte
    // holds two more. 256 bytes give 2 + 2 * 249 = 500 frames, and five blocks at 25000 Hz last
    // 0.1 seconds.
    put16(wav.formatExtra, static_cast<uint32_t>(2 + 2 * (blockAlign - 7)));
    put16(wav.formatExtra, 7);
    // Negative coefficients are stored in two's complement, -256 as 0xff00.
    for (int c : {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232})
        put16(wav.formatExtra, static_cast<uint16_t>(c));
    for (std::size_t b = 0; b < blocks; ++b) {
        // The predictor's byte, the delta as a low and a high byte, then two 16-bit samples; the
        // resize fills the rest of the block with zeros.
        Bytes block = {0, 16, 0, 0, 0, 0, 0};
        block.resize(blockAlign, 0);
        wav.data.insert(wav.data.end(), block.begin(), block.end());
    }
    return wav;
}

// The data is sized by frames, not bytes: 4800 frames of 24-bit mono are 14400 bytes. Zero frames
// leave it empty, for cases that bring their own samples or want none.
Wav pcm(uint16_t channels, uint32_t rate, uint16_t bits, std::size_t frames, unsigned char fill = 0x10) {
    Wav wav;
    wav.channels = channels;
    wav.rate = rate;
    wav.bits = bits;
    wav.data.assign(frames * channels * bits / 8, fill);
    return wav;
}

// Takes the Wav by value and returns the changed copy, so a table row can build its variant in one
// expression.
template <typename Change>
Wav with(Wav wav, Change change) {
    change(wav);
    return wav;
}

// SDL_zero clears the fields not set here. The expected lengths rest on this rate and on
// DEVICE_FRAME_BYTES, so the three must change together.
SDL_AudioSpec deviceSpec() {
    SDL_AudioSpec spec;
    SDL_zero(spec);
    spec.freq = 44100;
    spec.format = AUDIO_S16SYS;
    spec.channels = 2;
    return spec;
}

constexpr double DEVICE_FRAME_BYTES = 4;  // 16-bit stereo

}  // namespace

// Only the length of the result is checked, not the sample values.
TEST(WavSdl, ValidFormsAreConvertedToTheDeviceFormat) {
    const struct {
        const char* name;
        Bytes file;
        double seconds;
    } cases[] = {
        {"8-bit mono at 11025 Hz", pcm(1, 11025, 8, 1103).bytes(), 0.1},
        {"16-bit stereo at 44100 Hz", pcm(2, 44100, 16, 4410).bytes(), 0.1},
        {"24-bit mono at 48000 Hz", pcm(1, 48000, 24, 4800).bytes(), 0.1},
        {"32-bit stereo at 8000 Hz", pcm(2, 8000, 32, 800).bytes(), 0.1},
        {"float mono at 96000 Hz", with(pcm(1, 96000, 32, 0), [](Wav& w) { w.format = 3; w.data = floats({0.5f, -1.0f}, 4800); }).bytes(), 0.1},
        {"extensible 16-bit", with(pcm(2, 22050, 16, 2205), [](Wav& w) { w.format = 0xfffe; w.formatExtra = extensible(1, 16); }).bytes(), 0.1},
        {"extensible float", with(pcm(1, 22050, 32, 0), [](Wav& w) { w.format = 0xfffe; w.formatExtra = extensible(3, 32); w.data = floats({0.25f}, 2205); }).bytes(), 0.1},
        {"IMA ADPCM", with(imaAdpcm(256, 5), [](Wav& w) { w.rate = 25250; }).bytes(), 0.1},
        {"MS ADPCM", with(msAdpcm(256, 5), [](Wav& w) { w.rate = 25000; }).bytes(), 0.1},
        {"ten seconds of stereo float at 96000 Hz", with(pcm(2, 96000, 32, 0), [](Wav& w) { w.format = 3; w.data = floats({0.1f, 0.2f}, 960000); }).bytes(), 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Uint8> samples;
        std::string reason;
        EXPECT_TRUE(decodeSound(c.file.data(), c.file.size(), deviceSpec(), samples, reason)) << reason;
        // For 0.1 seconds this is 0.1 * 44100 * 4 = 17640 bytes.
        const double expected = c.seconds * 44100 * DEVICE_FRAME_BYTES;
        // The 3% leaves room for resampling and for inputs that are not exactly a tenth, such as
        // 1103 frames at 11025 Hz. For 17640 bytes it is about 529, or 132 frames.
        EXPECT_NEAR(static_cast<double>(samples.size()), expected, expected * 0.03);
    }
}

TEST(WavSdl, HostileFilesAreRefusedWithTheirReason) {
    const Bytes good = pcm(1, 22050, 16, 100).bytes();
    Bytes cut = good;
    // Keeps the 12-byte RIFF header and the 8-byte header of the format chunk, which then claims
    // 16 bytes that are not there.
    cut.resize(20);
    // The NaN comes second in each pair, so looking at the first sample alone would not find it.
    const Bytes notANumber = floats({0.5f, std::numeric_limits<float>::quiet_NaN()}, 10);
    const struct {
        const char* name;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"not a WAV", {'h', 'e', 'l', 'l', 'o'}, "not a RIFF/WAVE file"},
        {"cut inside the format chunk", cut, "a chunk runs past the end of the file"},
        {"data claiming 4 GB in a small file", with(pcm(1, 22050, 16, 50), [](Wav& w) { w.dataSizeChange = 0xffffff00; }).bytes(),
         "a chunk runs past the end of the file"},
        {"data before the format", with(pcm(1, 22050, 16, 50), [](Wav& w) { w.dataFirst = true; }).bytes(),
         "no data chunk after the format chunk"},
        {"empty data chunk", pcm(1, 22050, 16, 0).bytes(), "no samples"},
        {"less than a frame of data", with(pcm(2, 22050, 16, 0), [](Wav& w) { w.data = {1, 2}; }).bytes(), "no samples"},
        {"8-bit mono at 1 Hz", pcm(1, 1, 8, 4096).bytes(), "rate outside 8000 to 96000 Hz"},
        {"16-bit at 1 Hz", pcm(1, 1, 16, 2048).bytes(), "rate outside 8000 to 96000 Hz"},
        {"192000 Hz", pcm(1, 192000, 16, 100).bytes(), "rate outside 8000 to 96000 Hz"},
        {"three channels", pcm(3, 22050, 16, 100).bytes(), "not one or two channels"},
        {"no channels", pcm(0, 22050, 16, 0).bytes(), "not one or two channels"},
        {"eleven seconds at 8000 Hz", pcm(1, 8000, 8, 88001).bytes(), "longer than 10 seconds"},
        {"12-bit PCM", with(pcm(1, 22050, 16, 100), [](Wav& w) { w.bits = 12; w.blockAlign = 2; }).bytes(), "unsupported bits per sample"},
        {"64-bit float", with(pcm(1, 22050, 64, 100), [](Wav& w) { w.format = 3; }).bytes(), "unsupported bits per sample"},
        {"block size unlike the samples", with(pcm(2, 22050, 16, 100), [](Wav& w) { w.blockAlign = 3; }).bytes(),
         "block size does not match the sample size"},
        {"a NaN float sample", with(pcm(1, 22050, 32, 0), [&](Wav& w) { w.format = 3; w.data = notANumber; }).bytes(),
         "a float sample that is not a finite, sane number"},
        {"an infinite float sample", with(pcm(1, 22050, 32, 0), [](Wav& w) { w.format = 3; w.data = floats({INFINITY}, 10); }).bytes(),
         "a float sample that is not a finite, sane number"},
        {"a float sample near the float's limit", with(pcm(1, 22050, 32, 0), [](Wav& w) { w.format = 3; w.data = floats({3e38f}, 10); }).bytes(),
         "a float sample that is not a finite, sane number"},
        {"IMA ADPCM blocks of 4 bytes", imaAdpcm(4, 10).bytes(), "ADPCM block size out of range"},
        {"IMA ADPCM blocks of 60000 bytes", imaAdpcm(60000, 1).bytes(), "ADPCM block size out of range"},
        {"MS ADPCM at 8 bits", with(msAdpcm(256, 2), [](Wav& w) { w.bits = 8; }).bytes(), "unsupported bits per sample"},
        {"format chunk of 14 bytes", with(pcm(1, 22050, 16, 10), [](Wav& w) { w.formatExtra = {}; }).bytes(), nullptr},
        {"MP3 inside", with(pcm(1, 22050, 16, 100), [](Wav& w) { w.format = 0x55; }).bytes(), "unsupported sample format"},
        {"extensible with an unknown sub-format", with(pcm(1, 22050, 16, 100), [](Wav& w) { w.format = 0xfffe; w.formatExtra = extensible(0x55, 16); }).bytes(),
         "unsupported extensible format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.file;
        if (c.reason == nullptr) {  // a format chunk cut to 14 bytes, its size word saying so
            // The format chunk's size word starts at byte 16 and its body at 20. Erasing bytes 34
            // and 35 removes the bits per sample, the last of the 16 plain bytes.
            file[16] = 14;
            file.erase(file.begin() + 20 + 14, file.begin() + 20 + 16);
        }
        std::vector<Uint8> samples;
        std::string reason;
        EXPECT_FALSE(decodeSound(file.data(), file.size(), deviceSpec(), samples, reason));
        EXPECT_EQ(reason, c.reason ? c.reason : "format chunk too short");
        // A refusal must leave no samples behind, even when it comes after the header was
        // accepted.
        EXPECT_TRUE(samples.empty());
    }
}

// Only regular files are read: a FIFO that nobody writes is refused at once, not waited on.
TEST(WavSdl, ReadsOnlyRegularFilesOfASaneSize) {
    const fs::path dir = fs::temp_directory_path() / ("trovenza_wav_" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.wav");
    { std::ofstream((dir / "large.wav").string()); }
    // Extends the empty file to 17 MiB of zeros. Those are no WAV either, so the expected reason
    // also shows that the size is judged before the contents.
    fs::resize_file(dir / "large.wav", 17u << 20);
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {dir / "fifo.wav", "not a regular file"},
        {dir / "folder.wav", "not a regular file"},
        {dir / "missing.wav", "No such file or directory"},
        {dir / "large.wav", "file too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::vector<Uint8> samples;
        std::string reason;
        EXPECT_FALSE(readSound(c.path.c_str(), deviceSpec(), samples, reason));
        // For the missing file the reason is the system's own error text, so it must match word
        // for word.
        EXPECT_EQ(reason, c.reason);
    }
    fs::remove_all(dir);
}

// The slowest legal rate with the most samples, and the files that once took gigabytes,
// stay under 200 MB; measured in a child process, which has only this to do.
TEST(WavSdl, MemoryStaysBoundedWhateverTheFileClaims) {
    // Converted in full, 65536 frames at 1 Hz would need 65536 * 44100 * 4 bytes, over 11 GB. The
    // 80000 frames at 8000 Hz are exactly ten seconds.
    const Bytes files[] = {
        pcm(1, 1, 8, 65536).bytes(),
        pcm(1, 1, 16, 2048).bytes(),
        pcm(1, 8000, 8, 80000).bytes(),
        with(pcm(2, 96000, 32, 0), [](Wav& w) { w.format = 3; w.data = floats({0.1f, 0.2f}, 960000); }).bytes(),
        with(pcm(1, 22050, 16, 50), [](Wav& w) { w.dataSizeChange = 0xffffff00; }).bytes(),
    };
    const long peak = childPeakKilobytes([&] {
        std::vector<Uint8> samples;
        std::string reason;
        // The results are ignored: accepted and refused files alike count toward the peak.
        for (const Bytes& file : files) decodeSound(file.data(), file.size(), deviceSpec(), samples, reason);
    });
    // A negative peak would pass the upper limit below, so it is ruled out first.
    EXPECT_GE(peak, 0) << "the child did not end normally";
    EXPECT_LT(peak, 200 * 1024) << "kilobytes";
}
