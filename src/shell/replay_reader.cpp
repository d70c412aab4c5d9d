// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/replay_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/message_value.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "platform/clock.h"
#include "replay/script.h"
#include "replay/sha256.h"
#include "shell/comforts.h"
#include "shell/language.h"
#include "shell/options.h"

namespace {

// Two frames of a replay this far apart are a stall, not a slow frame.
constexpr uint32_t REPLAY_STALL_MS = 1000;
// The longest a frame runs recorded steps before it is drawn.
constexpr uint32_t REPLAY_FRAME_MS = 100;

// The recording is checked whole before the window opens, then read again as it is played:
// one line at a time, so that no recording, however long, is held in memory.
struct Replay {
    std::string path;
    std::FILE* file = nullptr;
    ScriptReader reader;
    int64_t stepsLeft = 0;  // as many as the check found: lines added since are not played
    ScriptStep pending;     // read, not run yet
    bool hasPending = false;
    bool failed = false;    // the file changed under the replay
    std::vector<LevelHash> levels;  // as the recording's header names them
    bool started = false;
    double elapsedMs = 0.0;  // recorded time played: the frames' real time, times the speed
    uint32_t lastTime = 0;   // the timer at the frame's start
    double dueMs = 0.0;      // recorded time up to and including the next step
    bool ranOne = false;     // a step has run in this frame
};

Replay replay;
int replaySpeed = 1;  // the browser's fast-forward: recorded ms played a real ms

// Where only the recordings that came with the game may be played (the browser's page), the
// name is a plain file name in their folder.
bool playableHere(const std::string& path) {
    const std::string& folder = g_options.playOnlyFrom;
    if (folder.empty()) return true;
    const std::string prefix = folder + "/";
    const std::string name = path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : std::string();
    if (!name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos)
        return true;
    std::fprintf(stderr, shellText(ShellText::CannotPlayHere), messageValue(path).c_str(), folder.c_str());
    return false;
}

bool readReplay(const std::string& path) {
    replay = Replay{};
    const char* why = nullptr;
    std::FILE* file = openDataFile(path.c_str(), "rb", &why);
    if (file == nullptr) {
        std::fprintf(stderr, shellText(ShellText::CannotReadRecording), messageValue(path).c_str(), why);
        return false;
    }
    ScriptReader check(file);
    ScriptStep step;
    while (check.next(step)) {
    }
    if (!check.error().empty() || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fprintf(stderr, "trovenza: %s: %s\n", messageValue(path).c_str(),
                     check.error().empty() ? std::strerror(errno) : check.error().c_str());
        std::fclose(file);
        return false;
    }
    if (!check.warning().empty())
        std::fprintf(stderr, "trovenza: warning: %s %s\n", messageValue(path).c_str(), check.warning().c_str());
    replay.path = path;
    replay.file = file;
    replay.reader = ScriptReader(file);
    replay.stepsLeft = check.steps();
    replay.levels = check.levels();
    return true;
}

// The next recorded update, read when it is first asked for; null once they are all run.
const ScriptStep* nextRecordedStep() {
    if (!replay.hasPending && replay.stepsLeft > 0) {
        if (replay.reader.next(replay.pending)) {
            --replay.stepsLeft;
            replay.hasPending = true;
        } else {
            std::fprintf(stderr, shellText(ShellText::ChangedWhilePlayed), messageValue(replay.path).c_str(),
                         replay.reader.error().empty() ? "it ends sooner" : replay.reader.error().c_str());
            replay.stepsLeft = 0;
            replay.failed = true;
        }
    }
    return replay.hasPending ? &replay.pending : nullptr;
}

void holdRecordedKeys(const ScriptStep& step, bool escape) {
    uint8_t keys[256] = {};
    for (int32_t code : step.keys) {
        if (code >= 0 && code < 256) keys[code] = 0x80;
    }
    if (escape) keys[DIK_ESCAPE] = 0x80;
    g_input.setKeyState(keys);
}

// The replay's clock at the start of a frame.
void startReplayFrame(uint32_t now) {
    if (!replay.started) {
        replay.started = true;
        replay.lastTime = now;
    }
    // The replay goes on from where it stood when the game paused (P, the focus lost); a
    // stall longer than a slow frame could be (a stopped process, a suspended machine)
    // counts as 60 ms, as it does for the game's own time step. Neither may burst into the
    // steps of the time it lasted.
    uint32_t goesOnFrom = replay.lastTime;
    takeResumeTime(goesOnFrom);
    if (now - goesOnFrom > REPLAY_STALL_MS) goesOnFrom = now - static_cast<uint32_t>(MAX_FRAME_DT_MS);
    replay.elapsedMs += static_cast<double>(now - goesOnFrom) * replaySpeed;
    replay.lastTime = now;
    replay.ranOne = false;
}

}  // namespace

std::string absolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::u8path(path), error);
    return error ? path : full.u8string();
}

bool openReplay() {
    closeReplay();
    if (g_options.playPath.empty()) return true;
    if (playableHere(g_options.playPath) && readReplay(absolutePath(g_options.playPath))) return true;
    closeReplay();
    return false;
}

void checkReplayLevels() {
    for (const LevelHash& level : replay.levels) {
        const char* why = nullptr;
        const std::string here = sha256OfFile(level.path, &why);
        if (here != level.sha256) {
            std::fprintf(stderr, "trovenza: warning: %s was recorded with another %s%s%s%s; playing on\n",
                         messageValue(replay.path).c_str(), level.path.c_str(), here.empty() ? " (not read here: " : "",
                         here.empty() && why ? why : "", here.empty() ? ")" : "");
        }
    }
}

bool replaying() { return !replay.path.empty(); }

bool nextReplayStep(bool frameStart, bool realEscape, float& dt) {
    const uint32_t now = timerTime();
    if (frameStart) startReplayFrame(now);
    // A frame is drawn at least every REPLAY_FRAME_MS, however many steps are due.
    if (replay.ranOne && now - replay.lastTime >= REPLAY_FRAME_MS) return false;
    // In real time, every step whose recorded moment has come; with --fast, one per frame.
    const ScriptStep* due = nextRecordedStep();
    if (due == nullptr) return false;
    if (g_options.fast ? replay.ranOne : replay.elapsedMs < replay.dueMs + due->dt) return false;
    replay.dueMs += due->dt;
    replay.hasPending = false;
    replay.ranOne = true;
    holdRecordedKeys(*due, realEscape);
    dt = due->dt;
    return true;
}

bool replayOver() { return replaying() && nextRecordedStep() == nullptr; }

void setReplaySpeed(int speed) { replaySpeed = speed < 1 ? 1 : speed > MAX_REPLAY_SPEED ? MAX_REPLAY_SPEED : speed; }

int closeReplay() {
    const int status = replay.failed ? USAGE_EXIT_CODE : 0;
    if (replay.file != nullptr) std::fclose(replay.file);
    replay = Replay{};
    replaySpeed = 1;
    return status;
}
