// SPDX-License-Identifier: GPL-3.0-or-later
// Recorded play through the shell on the scripted platform: a recording refused before any
// window, a run recorded and replayed to the same world, and a replay paced by its steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fresh_start.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "ports/null/fake_clock.h"
#include "ports/null/null_platform.h"
#include "platform/platform.h"
#include "scene_recorder.h"
#include "shell/entry.h"
#include "shell/main_loop.h"
#include "shell/options.h"
#include "shell/record_writers.h"
#include "shell/replay_reader.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("trovenza_recording_" + std::to_string(getpid()));
        fs::create_directories(dir);
        resetToFreshStart();
        g_options = Options{};
    }
    void TearDown() override {
        g_options = Options{};
        fs::remove_all(dir);
    }

    // The whole program on the scripted platform: the intro is over at once, and every pass
    // moves the update timer by the given steps in turn (held keys by the pass, if any).
    int run(std::vector<uint32_t> timerSteps, std::function<void(int)> keys = {}) {
        setFakeTickCount(100000);
        uint32_t timer = 5000;
        g_nullPlatform.everyPass = [&](int pass) {
            setFakeTickCount(200000);  // the intro is over
            timer += timerSteps[static_cast<size_t>(pass) % timerSteps.size()];
            setFakeTimerTime(timer);
            if (keys) keys(pass);
            if (pass == 400) postQuit(0);
        };
        const int exitCode = runGame();
        delete g_window;
        g_window = nullptr;
        return exitCode;
    }

    fs::path dir;
};

void hold(std::initializer_list<int> codes) {
    uint8_t state[256] = {};
    for (int code : codes) state[code] = 0x80;
    g_input.setKeyState(state);
}

// A bad file is refused with its line before any window is made; the run exits with 2.
TEST_F(Recording, BadRecordingsAreRefusedBeforeTheWindow) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"# header\n16 LEFT\n16 JUMP\n", "line 3: unknown key \"JUMP\""},
        {"16\n-16 LEFT\n", "line 2: negative time step"},
        {std::string("16\n\x1f\x8b\x08\0\0\0\0\0\n", 12), "line 2: not text"},  // gzip
        {"16 LEFT\n16 RIG", "line 2: unknown key \"RIG\""},
        {"# Trovenza 1.0.0\n16\n# end 1 updates\n# end\t2 updates\n", "line 4: a second end line counts 2"},
    };
    for (const auto& c : cases) {
        resetToFreshStart();
        writeFile(dir / "bad.rec", c.text);
        g_options.playPath = (dir / "bad.rec").string();
        testing::internal::CaptureStderr();
        const int exitCode = runGame();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, USAGE_EXIT_CODE) << c.message;
        EXPECT_NE(err.find("bad.rec: " + std::string(c.message)), std::string::npos) << err;
        EXPECT_FALSE(scene.texturesLoaded);
        EXPECT_EQ(g_nullPlatform.passes, 0);
    }
    g_options.playPath = (dir / "missing.rec").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(runGame(), USAGE_EXIT_CODE);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read the recording"), std::string::npos);

    // Where only the recordings that came with the game may be played (the browser's page).
    g_options.playOnlyFrom = "demos";
    for (const char* path : {"/dev/urandom", "/dev/stdin", "demos/../secret.rec", "demos/", "moves.rec"}) {
        g_options.playPath = path;
        testing::internal::CaptureStderr();
        EXPECT_EQ(runGame(), USAGE_EXIT_CODE) << path;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(
                      "cannot play \"" + std::string(path) + "\": only the recordings that come with the game"),
                  std::string::npos) << path;
    }
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Hostile and careless command lines, each from its words to its exit: none aborts, hangs or
// grows without end, each refusal is one line naming the file and the reason, and a run that
// is refused or fails to start leaves the recording already there as it was, with nothing
// beside it. DIR/ stands for the test's folder, which holds old.rec (a whole recording),
// folder/, fifo (a FIFO with no writer), huge.rec (3 GB, sparse), outside.rec and niveles.rec
// (headers naming a device and a folder).
TEST_F(Recording, HostileFilesAndTargetsChangeNothing) {
    const std::string old = "# Trovenza 1.0.0: old\n16 LEFT\n16 RIGHT\n# end 2 updates\n";
    const std::string hash(64, '0');
    const struct {
        std::vector<std::string> words;
        bool startFails;  // the window is refused (and so is the display mode, always)
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--play=DIR/folder"}, false, 2, "cannot read the recording \"DIR/folder\": not a regular file"},
        {{"--play=DIR/fifo"}, false, 2, "cannot read the recording \"DIR/fifo\": not a regular file"},
        {{"--play=/dev/zero"}, false, 2, "cannot read the recording \"/dev/zero\": not a regular file"},
        {{"--play=/dev/null", "--record=DIR/old.rec"}, false, 2, "\"/dev/null\": not a regular file"},
        {{"--play=DIR/huge.rec", "--record=DIR/old.rec"}, false, 2, "huge.rec: line 2: longer than 4096 bytes"},
        {{"--play=DIR/outside.rec"}, false, 2, "outside.rec: line 2: a level line names one of the game's level files"},
        {{"--play=DIR/niveles.rec"}, false, 2, "niveles.rec: line 2: a level line"},
        {{"--record=DIR/folder"}, false, 2, "cannot write the recording \"DIR/folder\": not a regular file"},
        {{"--record=DIR/fifo"}, false, 2, "cannot write the recording \"DIR/fifo\": not a regular file"},
        {{"--record=/dev/full"}, false, 2, "cannot write the recording \"/dev/full\": not a regular file"},
        {{"--record=DIR/none/x.rec"}, false, 2, "\"DIR/none/x.rec\": No such file or directory"},
        {{"--record=DIR/old.rec", "--dump-world=DIR/fifo"}, false, 2, "cannot write the world \"DIR/fifo\": not a regular file"},
        {{"--record=DIR/old.rec", "--dump-world=/dev/full"}, false, 2, "\"/dev/full\": not a regular file"},
        {{"--record=DIR/old.rec", "--dump-world=DIR/folder"}, false, 2, "\"DIR/folder\": not a regular file"},
        {{"--record=DIR/old.rec"}, true, 1, ""},
        {{"--record=DIR/old.rec", "--dump-world=DIR/w.json"}, true, 1, ""},
        {{"--mode-switch", "--record=DIR/old.rec", "--dump-world=DIR/w.json"}, false, 1, ""},
        {{"--play=DIR/old.rec", "--dump-world=DIR/old.rec"}, false, 2, "'--play' and '--dump-world' name the same file"},
        {{"--record=DIR/old.rec", "--dump-world=DIR/folder/../old.rec"}, false, 2, "'--record' and '--dump-world' name the same file"},
        {{"--play=DIR/old.rec", "--record=DIR/link.rec"}, false, 2, "'--play' and '--record' name the same file"},
        {{"--record="}, false, 2, "option '--record' needs a file name"},
        {{"--play=", "--record=DIR/old.rec"}, false, 2, "option '--play' needs a file name"},
        {{"--dump-world="}, false, 2, "option '--dump-world' needs a file name"},
    };
    fs::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    writeFile(dir / "huge.rec", "16\n");
    fs::resize_file(dir / "huge.rec", 3ull << 30);
    writeFile(dir / "outside.rec", "# Trovenza 1.0.0\n# level /dev/zero sha256 " + hash + "\n16\n");
    writeFile(dir / "niveles.rec", "# Trovenza 1.0.0\n# level Niveles sha256 0\n16\n");
    fs::create_symlink(dir / "old.rec", dir / "link.rec");
    for (const auto& c : cases) {
        writeFile(dir / "old.rec", old);
        const std::vector<std::string> before = filesIn(dir);
        resetToFreshStart();
        g_options = Options{};
        g_nullPlatform.createSucceeds = !c.startFails;
        g_nullPlatform.refuseDisplayMode = true;
        std::vector<std::string> words{"trovenza"};
        for (std::string word : c.words) {
            const size_t at = word.find("DIR/");
            if (at != std::string::npos) word.replace(at, 3, dir.string());
            words.push_back(word);
        }
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        testing::internal::CaptureStderr();
        int exitCode = USAGE_EXIT_CODE;
        if (parseOptions(static_cast<int>(words.size()), argv.data(), nullptr, g_options, stdout, stderr) ==
            OptionsOutcome::Run) {
            GLWindow* const before = g_window;
            exitCode = runGame();
            if (g_window != before) delete g_window;  // made, then refused its start
            g_window = nullptr;
        }
        const std::string err = testing::internal::GetCapturedStderr();
        std::string message = c.message;
        if (message.find("DIR/") != std::string::npos) message.replace(message.find("DIR/"), 3, dir.string());
        const std::string shown = c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : "");
        EXPECT_EQ(exitCode, c.exitCode) << shown << "\n" << err;
        EXPECT_NE(err.find(message), std::string::npos) << shown << "\n" << err;
        if (c.exitCode == USAGE_EXIT_CODE) {
            EXPECT_EQ(g_nullPlatform.passes, 0) << shown;
        }
        EXPECT_EQ(readFile(dir / "old.rec"), old) << shown;
        EXPECT_EQ(filesIn(dir), before) << shown;
    }
}

// A run recorded with its clamp and keys replays, with --fast, to the same world; the
// replay ends by itself when the recording does.
TEST_F(Recording, RecordedRunReplaysToTheSameWorld) {
    writeFile(dir / "run.rec", "an older recording\n");
    g_options.recordPath = (dir / "run.rec").string();
    g_options.dumpWorldPath = (dir / "played.json").string();
    // 16 ms steps with a 500 ms stall; Right and Space held in turns, Escape at pass 40.
    const int exitCode = run({16, 16, 500, 7}, [](int pass) {
        if (pass == 40) {
            hold({DIK_ESCAPE});
        } else if (pass % 3 == 0) {
            hold({DIK_RIGHT, DIK_SPACE});
        } else {
            hold({DIK_LEFT, 0xD0});  // Down, which no rule reads: not recorded
        }
    });
    EXPECT_EQ(exitCode, 0);
    const std::string recording = readFile(dir / "run.rec");
    const std::string played = readFile(dir / "played.json");
    EXPECT_EQ(recording.rfind("# Trovenza ", 0), 0u) << recording;
    EXPECT_NE(recording.find("\n# level Niveles/nivel1.txt sha256 "), std::string::npos);
    // The first update measures 0; the stall is recorded as the 60 ms the update used.
    EXPECT_NE(recording.find("\n0 SPACE RIGHT\n16 LEFT\n60 LEFT\n7 SPACE RIGHT\n"), std::string::npos)
        << recording;
    EXPECT_EQ(recording.substr(recording.size() - 28), "\n16 ESCAPE\n# end 41 updates\n");
    EXPECT_EQ(played.rfind("{\"update\":41,\"dt\":16,", 0), 0u) << played;
    EXPECT_NE(player.playerShots.size(), 0u);

    // Made with another first level: a warning, and the replay goes on.
    std::string otherLevel = recording;
    const std::string levelLine = "# level Niveles/nivel1.txt sha256 ";
    otherLevel.replace(otherLevel.find(levelLine) + levelLine.size(), 64, std::string(64, '0'));
    writeFile(dir / "run.rec", otherLevel);

    resetToFreshStart();
    g_options = Options{};
    g_options.playPath = (dir / "run.rec").string();
    g_options.fast = true;
    g_options.dumpWorldPath = (dir / "replayed.json").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({1000}, [](int) { hold({DIK_A}); }), 0);  // keys of the keyboard count for nothing
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("warning: " + g_options.playPath + " was recorded with another Niveles/nivel1.txt"),
              std::string::npos) << err;
    EXPECT_EQ(readFile(dir / "replayed.json"), played);
    EXPECT_EQ(g_nullPlatform.swaps, 40);  // one recorded update a frame; the last one's frame is not drawn

    // Killed while it wrote its last line: no end line, and "16 ESCAPE" cut to "16 ES". It
    // plays as far as it goes, with one warning, and stops by itself.
    writeFile(dir / "run.rec", recording.substr(0, recording.size() - 22));
    resetToFreshStart();
    g_options.playPath = (dir / "run.rec").string();
    g_options.fast = true;
    g_options.dumpWorldPath = (dir / "cut.json").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({1000}), 0);
    const std::string cutErr = testing::internal::GetCapturedStderr();
    EXPECT_NE(cutErr.find("warning: " + g_options.playPath + " ends early (no end line"), std::string::npos) << cutErr;
    EXPECT_NE(cutErr.find("left out; played as far as it goes, 40 updates"), std::string::npos) << cutErr;
    EXPECT_EQ(readFile(dir / "cut.json").rfind("{\"update\":40,", 0), 0u);
    EXPECT_EQ(g_nullPlatform.swaps, 39);
}

// A disk that fills (here a file-size limit) is said, and the run exits 1. Before the
// recording's first flush the older recording stays as it was, with nothing left beside it;
// after it the file holds what reached the disk, with no end line, as after a kill.
TEST_F(Recording, AFailedWriteIsSaidAndReplacesNothingUnfinished) {
    for (const rlim_t bytes : {512, 4096}) {
        resetToFreshStart();
        writeFile(dir / "run.rec", "an older recording\n");
        g_options.recordPath = (dir / "run.rec").string();
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        testing::internal::CaptureStderr();
        const int exitCode = run({16}, [](int) { hold({DIK_LEFT, DIK_RIGHT, DIK_A, DIK_SPACE, DIK_5}); });
        const std::string err = testing::internal::GetCapturedStderr();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
        EXPECT_EQ(exitCode, 1);
        EXPECT_NE(err.find("the recording \"" + g_options.recordPath + "\" could not be written in full: File too large"),
                  std::string::npos) << err;
        const std::string left = readFile(dir / "run.rec");
        if (bytes == 512) {
            EXPECT_EQ(left, "an older recording\n");
        } else {
            EXPECT_EQ(left.size(), 4096u);
            EXPECT_EQ(left.rfind("# Trovenza ", 0), 0u);
            EXPECT_EQ(left.find("# end"), std::string::npos);
        }
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{"run.rec"});
    }
}

// In real time, each frame runs the recorded updates whose moment has come: none while the
// clock lags, several at once when it has run ahead.
TEST_F(Recording, ReplayIsPacedByTheRecordedSteps) {
    writeFile(dir / "paced.rec", "0 RIGHT\n16 RIGHT\n16 RIGHT\n16 RIGHT\n16 RIGHT\n");
    g_options.playPath = (dir / "paced.rec").string();
    std::vector<float> drawn;
    EXPECT_EQ(run({10, 10, 40}), 0);
    for (const DrawnFrame& frame : scene.frames) drawn.push_back(frame.playerX);
    // Updates are due at 0, 16, 32, 48 and 64 ms of replay; the frames come at 0, 10, 50,
    // 60 and 70 ms. Right moves the player 4 units an update.
    EXPECT_EQ(drawn, (std::vector<float>{0, 0, 12, 12}));
    EXPECT_EQ(player.playerX, 16.0f);
}

// A replay stopped in its middle goes on from where it stood: paused with P for 20 s, held
// as long by the options screen (F1), or stalled as long between two frames (a stopped
// process). None bursts into the recorded steps of that time. Frames come every 16 ms, as the
// steps do, one step a frame.
TEST_F(Recording, ReplayGoesOnFromWhereItStood) {
    std::string text = "0 RIGHT\n";
    for (int i = 0; i < 11; ++i) text += "16 RIGHT\n";
    writeFile(dir / "stopped.rec", text);
    std::vector<uint32_t> timerSteps(40, 16);
    timerSteps[4] = 20000;
    for (int stopKey : {DIK_P, DIK_F1, 0}) {
        SetUp();
        const bool pauseKey = stopKey != 0;
        g_options.playPath = (dir / "stopped.rec").string();
        // P or F1 pressed at the frame before the long one, and again after it.
        const auto keys = [&](int pass) {
            if (pauseKey) hold(pass == 3 || pass == 5 ? std::initializer_list<int>{stopKey} : std::initializer_list<int>{});
        };
        EXPECT_EQ(run(timerSteps, keys), 0);
        std::vector<float> drawn;
        for (const DrawnFrame& frame : scene.frames) drawn.push_back(frame.playerX);
        // Paused, the frame drawn while paused and that of the resume run no step; stalled,
        // the long frame counts as 60 ms, as a stall does for the game's own time step.
        const std::vector<float> expected =
            pauseKey ? std::vector<float>{0, 4, 8, 12, 12, 12, 16, 20, 24, 28, 32, 36, 40}
                     : std::vector<float>{0, 4, 8, 12, 24, 28, 32, 36, 40};
        EXPECT_EQ(drawn, expected) << (pauseKey ? "stopped by key " + std::to_string(stopKey) : "stalled");
        EXPECT_EQ(player.playerX, 44.0f);
    }
}

// However many steps of no time a recording holds, a frame is drawn at least every 100 ms of
// the replay's clock (which moves 1 ms at each read here): the steps are spread over frames,
// and all of them run.
TEST_F(Recording, StepsOfNoTimeStillLetFramesBeDrawn) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "0 RIGHT\n";
    writeFile(dir / "zero.rec", text);
    g_options.playPath = (dir / "zero.rec").string();
    g_options.dumpWorldPath = (dir / "zero.json").string();
    setFakeTickCount(100000);
    setFakeTimerTime(5000);
    g_nullPlatform.everyPass = [](int) { setFakeTickCount(200000); };  // the intro is over
    setFakeTimerAdvance(1);
    const int exitCode = runGame();
    setFakeTimerAdvance(0);
    delete g_window;
    g_window = nullptr;
    EXPECT_EQ(exitCode, 0);
    EXPECT_GE(scene.frames.size(), 25u);
    EXPECT_EQ(readFile(dir / "zero.json").rfind("{\"update\":3000,", 0), 0u);
}

// The browser's page keeps every game's recording in memory: the bytes --record writes to its
// file, and in play the game so far with an end line of its own, so that it plays whole.
TEST_F(Recording, KeptInMemoryAsRecordWritesIt) {
    keepRecordingsInMemory(true);
    g_options.recordPath = (dir / "run.rec").string();
    std::string soFar;
    EXPECT_EQ(run({16, 7}, [&](int pass) {
        if (pass == 20) soFar = keptRecording();
        if (pass == 40) {
            hold({DIK_ESCAPE});
        } else {
            hold(pass % 3 == 0 ? std::initializer_list<int>{DIK_RIGHT, DIK_SPACE} : std::initializer_list<int>{DIK_LEFT});
        }
    }), 0);
    const std::string recording = readFile(dir / "run.rec");
    EXPECT_EQ(keptRecording(), recording);
    const size_t end = soFar.rfind("# end ");
    ASSERT_NE(end, std::string::npos) << soFar;
    EXPECT_EQ(recording.compare(0, end, soFar, 0, end), 0) << soFar;
    const long lines = std::count(soFar.begin(), soFar.end(), '\n');
    const long header = std::count(recording.begin(), recording.begin() + static_cast<long>(recording.find("\n0 ")) + 1, '\n');
    EXPECT_EQ(soFar.substr(end), "# end " + std::to_string(lines - header - 1) + " updates\n");

    // The fresh start keeps nothing, and no run after it keeps anything until asked again.
    resetToFreshStart();
    EXPECT_EQ(keptRecording(), "");
    EXPECT_EQ(run({16}, [](int pass) { hold(pass == 10 ? std::initializer_list<int>{DIK_ESCAPE} : std::initializer_list<int>{}); }), 0);
    EXPECT_EQ(keptRecording(), "");
}

// The fast-forward: at four times the speed a replay ends in the same world in a quarter of
// the frames; the next run plays in real time again.
TEST_F(Recording, FastForwardEndsInTheSameWorld) {
    std::string text = "0 RIGHT\n";
    for (int i = 0; i < 99; ++i) text += i % 2 ? "16 RIGHT SPACE\n" : "16 LEFT\n";
    writeFile(dir / "watched.rec", text);
    std::vector<int> swaps;
    std::vector<std::string> worlds;
    for (int speed : {1, 4, 0}) {
        SetUp();
        g_options.playPath = (dir / "watched.rec").string();
        g_options.dumpWorldPath = (dir / "world.json").string();
        EXPECT_EQ(run({16}, [&](int pass) {
            if (pass == 0 && speed != 0) setReplaySpeed(speed);
        }), 0);
        swaps.push_back(g_nullPlatform.swaps);
        worlds.push_back(readFile(dir / "world.json"));
    }
    EXPECT_EQ(worlds[1], worlds[0]);
    EXPECT_EQ(worlds[2], worlds[0]);
    EXPECT_GE(swaps[0], 95);
    EXPECT_LE(swaps[1], swaps[0] / 4 + 2);
    EXPECT_EQ(swaps[2], swaps[0]);
}

}  // namespace
