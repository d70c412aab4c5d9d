// SPDX-License-Identifier: GPL-3.0-or-later
// What the game makes for the player to keep: the screenshot key's PNG files and --record's
// recordings without a file name, each new and named by the date and time; and the level
// display's watch of the world. On the scripted platform, with hand-moved clocks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "files/new_file.h"
#include "files/png_file.h"
#include "files/user_dirs.h"
#include "fresh_start.h"
#include "game/level.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "ports/null/fake_clock.h"
#include "ports/null/null_platform.h"
#include "platform/platform.h"
#include "render/intro_clock.h"
#include "scene_recorder.h"
#include "shell/comforts.h"
#include "shell/level_display.h"
#include "shell/entry.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/options_screen.h"
#include "shell/record_writers.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

uint32_t big32(const std::string& bytes, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
}

std::string inflated(const std::string& stream, size_t size) {
    std::string out(size, '\0');
    uLongf length = static_cast<uLongf>(size);
    const int result = uncompress(reinterpret_cast<Bytef*>(&out[0]), &length,
                                  reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
    if (result != Z_OK || length != size) return "(not a zlib stream of " + std::to_string(size) + " bytes)";
    return out;
}

// A PNG read by zlib, every chunk's CRC checked: the RGB rows, the top first, or a reason.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    std::string problem;
};
Decoded decodePng(const std::string& png) {
    Decoded out;
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        out.problem = "no PNG signature";
        return out;
    }
    std::string idat;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = big32(png, at);
        if (at + 12 + length > png.size()) break;
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), static_cast<uInt>(length + 4)));
        if (crc != big32(png, at + 8 + length)) out.problem = type + ": bad CRC";
        if (type == "IHDR") {
            out.width = static_cast<int>(big32(data, 0));
            out.height = static_cast<int>(big32(data, 4));
            if (data.substr(8) != std::string("\x08\x02\x00\x00\x00", 5)) out.problem = "not 8-bit RGB";
        }
        if (type == "IDAT") idat += data;
        at += 12 + length;
    }
    const size_t row = static_cast<size_t>(out.width) * 3;
    const std::string raw = inflated(idat, (row + 1) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height && out.problem.empty(); ++y) {
        if (raw[(row + 1) * static_cast<size_t>(y)] != '\0') out.problem = "a row filtered";
        const char* start = raw.data() + (row + 1) * static_cast<size_t>(y) + 1;
        out.rgb.insert(out.rgb.end(), start, start + row);
    }
    return out;
}

WindowPixels pattern(int width, int height) {
    WindowPixels pixels;
    pixels.width = width;
    pixels.height = height;
    for (int i = 0; i < width * height * 3; ++i) pixels.rgb.push_back(static_cast<uint8_t>(i * 37 + i / 7));
    return pixels;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(Png, RowsComeBackAsTheyWent) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{800, 600}, std::pair{1366, 768}}) {
        const WindowPixels pixels = pattern(w, h);
        const Decoded png = decodePng(encodePng(w, h, pixels.rgb.data()));
        EXPECT_EQ(png.problem, "") << w << " x " << h;
        EXPECT_EQ(png.width, w);
        EXPECT_EQ(png.height, h);
        EXPECT_TRUE(png.rgb == pixels.rgb) << w << " x " << h;
    }
    EXPECT_EQ(encodePng(0, 600, pattern(1, 1).rgb.data()), "");
    EXPECT_EQ(encodePng(800, -1, pattern(1, 1).rgb.data()), "");
}

// The Windows build's stream, read by zlib: blocks of at most 65535 bytes, the last marked.
TEST(Png, StoredBlocksAreAZlibStream) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{200001}}) {
        std::string bytes;
        for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i * 131 + i / 251);
        EXPECT_TRUE(inflated(storedZlibStream(bytes), size) == bytes) << size << " bytes";
    }
    EXPECT_EQ(crc32Of("IEND"), 0xAE426082u);
}

TEST(UserDirs, PicturesFolderFromTheFile) {
    const std::string HOME = "/home/ana";
    const struct {
        const char* text;
        const char* folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ana/Bilder"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/fotos/\"\n",
         "/srv/fotos"},
        {"XDG_PICTURES_DIR=\"$HOME/Mis \\\"fotos\\\"\"\r\n", "/home/ana/Mis \"fotos\""},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ana/b"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},     // the home itself: no such folder
        {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},  // not quoted
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},    // neither under the home nor absolute
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/open\n", ""},    // the quote never closed
        {"XDG_PICTURES_DIRS=\"$HOME/x\"\n# XDG_PICTURES_DIR=\"$HOME/y\"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(userDirsEntry(c.text, "XDG_PICTURES_DIR", HOME), c.folder) << c.text;
}

class Keepsakes : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("trovenza_keepsakes_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        resetToFreshStart();
        loadLevel("Niveles/nivel1.txt");
        introElapsed = 30000;  // the recorded scene's: play, past the intro
        g_nullPlatform.picturesFolder = (dir / "Pictures").string();
        g_nullPlatform.dataFolder = (dir / "share").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // One frame a pass, the tick count and the timer moved by 16 ms each; before a pass,
    // keys(pass) holds its keys and may change the world. The run quits after passes.
    void runPasses(int passes, const std::function<void(int)>& keys, uint32_t tickStep = 16) {
        setFakeTimerTime(1000);
        updateGame();
        g_nullPlatform.everyPass = [&](int pass) {
            if (pass >= passes) {
                postQuit(0);
                return;
            }
            setFakeTickCount(30000 + tickStep * static_cast<uint32_t>(pass));
            setFakeTimerTime(1000 + 16 * static_cast<uint32_t>(pass));
            uint8_t state[256] = {};
            g_input.setKeyState(state);
            keys(pass);
        };
        mainLoop();
    }

    fs::path dir;
};

void hold(std::initializer_list<int> codes) {
    uint8_t state[256] = {};
    for (int code : codes) state[code] = 0x80;
    g_input.setKeyState(state);
}

// Each press of F12 keeps the picture the next swap shows as a new file; held, it counts
// once. The pixels are the window's, whatever the game does meanwhile (paused here too).
TEST_F(Keepsakes, EachPressOfF12KeepsTheFrameAsANewPng) {
    g_nullPlatform.windowPixels = pattern(40, 30);
    runPasses(12, [](int pass) {
        if (pass == 1 || pass == 2 || pass == 3) hold({DIK_F12});  // held over three frames: once
        if (pass == 5) hold({DIK_P});                              // paused
        if (pass == 7) hold({DIK_F12});
    });
    const std::vector<fs::path> files = filesIn(dir / "Pictures" / "Trovenza");
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        EXPECT_EQ(file.extension(), ".png");
        const Decoded png = decodePng(readFile(file));
        EXPECT_EQ(png.problem, "") << file;
        EXPECT_EQ(png.width, 40);
        EXPECT_EQ(png.height, 30);
        EXPECT_TRUE(png.rgb == g_nullPlatform.windowPixels.rgb) << file;
    }
    EXPECT_TRUE(g_comforts.paused);
}

// A file of the name already there is never replaced; a folder that cannot be made or named
// keeps nothing, and the game goes on.
TEST_F(Keepsakes, AScreenshotReplacesNothing) {
    fs::create_directories(dir / "Pictures" / "Trovenza");
    const fs::path taken = dir / "Pictures" / "Trovenza" / (dateTimeStem() + ".png");
    std::ofstream(taken) << "mine";
    g_nullPlatform.windowPixels = pattern(4, 4);
    runPasses(4, [](int pass) {
        if (pass == 1) hold({DIK_F12});
    });
    EXPECT_EQ(readFile(taken), "mine");
    EXPECT_EQ(filesIn(dir / "Pictures" / "Trovenza").size(), 2u);

    for (const std::string& folder : {std::string(), (dir / "file").string()}) {
        SetUp();
        std::ofstream(dir / "file") << "not a folder";
        g_nullPlatform.picturesFolder = folder;
        g_nullPlatform.windowPixels = pattern(4, 4);
        runPasses(4, [](int pass) {
            if (pass == 1) hold({DIK_F12});
        });
        EXPECT_EQ(g_nullPlatform.kills, 0) << folder;
        EXPECT_EQ(filesIn(dir).size(), 1u) << folder;
    }
}

TEST(NewFile, TakesTheFirstFreeName) {
    const fs::path dir = fs::temp_directory_path() / ("trovenza_new_file_" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::string folder = (dir / "a" / "b").string();
    std::string first, second, why;
    ASSERT_TRUE(reserveNewFile(folder, "shot", ".png", first, why)) << why;
    ASSERT_TRUE(reserveNewFile(folder, "shot", ".png", second, why)) << why;
    EXPECT_EQ(first, folder + "/shot.png");
    EXPECT_EQ(second, folder + "/shot-2.png");
    fs::create_directory(folder + "/shot-3.png");  // a folder of the name is in the way too
    ASSERT_TRUE(reserveNewFile(folder, "shot", ".png", second, why)) << why;
    EXPECT_EQ(second, folder + "/shot-4.png");
    releaseNewFile(first);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(reserveNewFile(folder + "/shot-2.png/x", "shot", ".png", first, why));
    EXPECT_NE(why, "");
    EXPECT_EQ(dateTimeStem().size(), std::string("2027-01-04_16-45-03").size()) << dateTimeStem();
    fs::remove_all(dir);
}

// --record alone: a new file in the player's recordings, named by the date and time, beside
// one already there, which stays as it was; the run that is refused leaves nothing.
TEST_F(Keepsakes, RecordWithoutANameWritesANewFileInTheRecordings) {
    const fs::path recordings = dir / "share" / "trovenza" / "recordings";
    fs::create_directories(recordings);
    const fs::path taken = recordings / (dateTimeStem() + ".rec");
    std::ofstream(taken) << "mine";
    g_options.recordToDataFolder = true;
    g_nullPlatform.everyPass = [](int pass) {
        setFakeTickCount(200000);
        setFakeTimerTime(5000 + 16 * static_cast<uint32_t>(pass));
        if (pass == 30) postQuit(0);
    };
    EXPECT_EQ(runGame(), 0);
    delete g_window;
    g_window = nullptr;
    EXPECT_EQ(readFile(taken), "mine");
    const std::vector<fs::path> files = filesIn(recordings);
    ASSERT_EQ(files.size(), 2u);
    const fs::path made = files[0] == taken ? files[1] : files[0];
    const std::string text = readFile(made);
    EXPECT_EQ(text.rfind("# Trovenza ", 0), 0u) << text;
    EXPECT_NE(text.find("\n# end "), std::string::npos) << text;

    // A run that ends before its loop leaves no file behind.
    ASSERT_TRUE(openRecordings());
    EXPECT_EQ(filesIn(recordings).size(), 4u) << "the name taken, and the file written beside it";
    abandonRecordings();
    EXPECT_EQ(filesIn(recordings), files);
    // No folder to keep it in: refused before any window.
    g_nullPlatform.dataFolder.clear();
    EXPECT_FALSE(openRecordings());
    abandonRecordings();
}

void clearFormation() {
    for (auto& row : alienGrid)
        for (Alien& alien : row) alien.state = Dead;
    aliensKilled = 18;
}

std::vector<std::pair<int, int>> times(int count, std::pair<int, int> drawn) {
    return std::vector<std::pair<int, int>>(static_cast<size_t>(count), drawn);
}

std::vector<std::pair<int, int>> operator+(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A fresh start forgets what a run left: F12 held at its end, and the mark of a level just
// cleared. F12 held from the next run's first frame is a press; its first frame shows no mark.
TEST_F(Keepsakes, AFreshStartForgetsF12AndTheMark) {
    g_options.levelDisplay = true;
    g_nullPlatform.windowPixels = pattern(4, 4);
    runPasses(3, [](int pass) {
        if (pass == 1) clearFormation();
        hold({DIK_F12});
    }, 0);  // the tick count standing still: the mark's time not begun when the run ends
    EXPECT_EQ(scene.levelDisplays.back(), std::make_pair(2, 1));
    EXPECT_EQ(filesIn(dir / "Pictures" / "Trovenza").size(), 1u);

    SetUp();
    g_options.levelDisplay = true;
    g_nullPlatform.windowPixels = pattern(4, 4);
    runPasses(3, [](int) { hold({DIK_F12}); });
    EXPECT_EQ(scene.levelDisplays, times(3, {1, 0}));
    EXPECT_EQ(filesIn(dir / "Pictures" / "Trovenza").size(), 1u) << "F12 held from the first frame";
}

// The level in every frame of play, and "NIVEL 1 SUPERADO" over 3 s of play from the frame
// the next level came: frames 250 ms apart, the five frames drawn paused not counted. At level 10
// no level follows: the emptied formation is the clearing. Off, nothing is drawn.
TEST_F(Keepsakes, LevelDisplayShowsTheLevelAndMarksAClearing) {
    g_options.levelDisplay = true;
    runPasses(20, [](int pass) {
        if (pass == 1) clearFormation();  // the update of this pass loads level 2
    }, 250);
    EXPECT_EQ(currentLevel, 2);
    EXPECT_EQ(scene.levelDisplays, times(1, {1, 0}) + times(12, {2, 1}) + times(7, {2, 0}));

    SetUp();
    g_options.levelDisplay = true;
    runPasses(24, [](int pass) {
        if (pass == 1) clearFormation();
        if (pass == 5 || pass == 10) hold({DIK_P});  // the frames of passes 5 to 9 drawn paused
    }, 250);
    EXPECT_EQ(scene.levelDisplays, times(1, {1, 0}) + times(17, {2, 1}) + times(6, {2, 0}));

    SetUp();
    g_options.levelDisplay = true;
    currentLevel = 10;
    runPasses(3, [](int pass) {
        if (pass == 1) clearFormation();
    });
    EXPECT_EQ(currentLevel, 10);
    EXPECT_EQ(scene.levelDisplays, times(1, {10, 0}) + times(2, {10, 10}));

    SetUp();  // off: the same play draws nothing of it
    runPasses(5, [](int pass) {
        if (pass == 1) clearFormation();
    });
    EXPECT_EQ(currentLevel, 2);
    EXPECT_TRUE(scene.levelDisplays.empty());
}
