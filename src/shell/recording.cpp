#include "shell/recording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/output_file.h"
#include "game/collision.h"
#include "game/formation.h"
#include "game/level.h"
#include "game/player.h"
#include "game/sound.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/platform.h"
#include "replay/script.h"
#include "replay/sha256.h"
#include "replay/world_json.h"
#include "shell/comforts.h"
#include "shell/main_loop.h"
#include "shell/options.h"

namespace {

constexpr int LEVEL_COUNT = 10;
constexpr uint32_t FLUSH_PERIOD_MS = 1000;
// Two frames of a replay this far apart are a stall, not a slow frame.
constexpr uint32_t REPLAY_STALL_MS = 1000;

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
    uint32_t startTime = 0;  // moved on by each pause, so that the time paused does not count
    uint32_t lastTime = 0;   // the timer at the last call
    double dueMs = 0.0;      // recorded time up to and including the next step
};

Replay replay;
PendingFile recordFile;  // written beside its target, renamed over it at the first flush
std::string recordError;  // the first failed write's reason
uint32_t lastFlush = 0;
std::string dumpPath;
long updatesRun = 0;
float lastDt = 0.0f;

std::string absolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::u8path(path), error);
    return error ? path : full.u8string();
}

// Where only the recordings that came with the game may be played (the browser's page), the
// name is a plain file name in their folder.
bool playableHere(const std::string& path) {
    const std::string& folder = g_options.playOnlyFrom;
    if (folder.empty()) return true;
    const std::string prefix = folder + "/";
    const std::string name = path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : std::string();
    if (!name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos)
        return true;
    std::fprintf(stderr, "trovenza: cannot play \"%s\": only the recordings that come with the game can be "
                         "played here (%s/NAME)\n", path.c_str(), folder.c_str());
    return false;
}

bool readReplay(const std::string& path) {
    replay = Replay{};
    const char* why = nullptr;
    std::FILE* file = openDataFile(path.c_str(), "rb", &why);
    if (file == nullptr) {
        std::fprintf(stderr, "trovenza: cannot read the recording \"%s\": %s\n", path.c_str(), why);
        return false;
    }
    ScriptReader check(file);
    ScriptStep step;
    while (check.next(step)) {
    }
    if (!check.error().empty() || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fprintf(stderr, "trovenza: %s: %s\n", path.c_str(),
                     check.error().empty() ? std::strerror(errno) : check.error().c_str());
        std::fclose(file);
        return false;
    }
    if (!check.warning().empty())
        std::fprintf(stderr, "trovenza: warning: %s %s\n", path.c_str(), check.warning().c_str());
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
            std::fprintf(stderr, "trovenza: %s changed while it was played: %s\n", replay.path.c_str(),
                         replay.reader.error().empty() ? "it ends sooner" : replay.reader.error().c_str());
            replay.stepsLeft = 0;
            replay.failed = true;
        }
    }
    return replay.hasPending ? &replay.pending : nullptr;
}

// The recording replaces its target at its first flush, once the game is running: a run
// that fails to start leaves an older file of that name as it was.
void flushRecording() {
    if (recordFile.renamed || !recordError.empty()) {
        if (std::fflush(recordFile.file) != 0 && recordError.empty()) recordError = std::strerror(errno);
        return;
    }
    std::string why;
    if (!renameIntoPlace(recordFile, why)) recordError = why;
}

void writeRecordLine(const std::string& line) {
    if (std::fputs(line.c_str(), recordFile.file) < 0 || std::fputc('\n', recordFile.file) == EOF) {
        if (recordError.empty()) recordError = std::strerror(errno);
    }
    // At most a second of play is lost if the game ends without its exit.
    const uint32_t now = tickCount();
    if (now - lastFlush >= FLUSH_PERIOD_MS) {
        flushRecording();
        lastFlush = now;
    }
}

void recordStep(float dt) {
    ++updatesRun;
    lastDt = dt;
    soundLog().clear();
    if (recordFile.file == nullptr) return;
    // The keys a script can name are the ones the update reads; in the order of their codes.
    ScriptStep step;
    step.dt = dt;
    for (int32_t code = 0; code < 256; ++code) {
        if (scriptKeyName(code) != nullptr && g_input.keyDown(code)) step.keys.push_back(code);
    }
    writeRecordLine(formatScriptLine(step));
}

void holdRecordedKeys(const ScriptStep& step, bool escape) {
    uint8_t keys[256] = {};
    for (int32_t code : step.keys) {
        if (code >= 0 && code < 256) keys[code] = 0x80;
    }
    if (escape) keys[DIK_ESCAPE] = 0x80;
    g_input.setKeyState(keys);
}

// Back to a run without recordings; a run ends here, so the next starts afresh (the tests
// run several in one process). A recording not finished by then replaces nothing.
void forgetRecordings() {
    abandonReplacing(recordFile);
    recordFile = PendingFile{};
    recordError.clear();
    if (replay.file != nullptr) std::fclose(replay.file);
    replay = Replay{};
    updatesRun = 0;
    lastDt = 0.0f;
    dumpPath.clear();
    soundLog().clear();
    g_soundLogOn = false;
}

bool openFiles() {
    if (!g_options.playPath.empty()) {
        if (!playableHere(g_options.playPath) || !readReplay(absolute(g_options.playPath))) return false;
    }
    std::string why;
    if (!g_options.recordPath.empty()) {
        const std::string path = absolute(g_options.recordPath);
        if (!beginReplacing(path, recordFile, why)) {
            std::fprintf(stderr, "trovenza: cannot write the recording \"%s\": %s\n", path.c_str(), why.c_str());
            return false;
        }
    }
    if (!g_options.dumpWorldPath.empty()) {
        // Tried now so that a path that cannot be written fails before the game, not after.
        dumpPath = absolute(g_options.dumpWorldPath);
        if (!canReplace(dumpPath, why)) {
            std::fprintf(stderr, "trovenza: cannot write the world \"%s\": %s\n", dumpPath.c_str(), why.c_str());
            return false;
        }
        g_soundLogOn = true;
    }
    return true;
}

}  // namespace

bool openRecordings() {
    forgetRecordings();
    if (openFiles()) return true;
    forgetRecordings();
    return false;
}

void startRecordings() {
    for (const LevelHash& level : replay.levels) {
        const char* why = nullptr;
        const std::string here = sha256OfFile(level.path, &why);
        if (here != level.sha256) {
            std::fprintf(stderr, "trovenza: warning: %s was recorded with another %s%s%s%s; playing on\n",
                         replay.path.c_str(), level.path.c_str(), here.empty() ? " (not read here: " : "",
                         here.empty() && why ? why : "", here.empty() ? ")" : "");
        }
    }
    if (recordFile.file == nullptr) return;
    std::string header = std::string("# ") + versionText() +
                         ": one game update a line, the time step in ms and the keys held\n";
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        const std::string hash = sha256OfFile(levelFileName(level));
        if (hash.empty()) continue;  // a missing level is reported by nothing, and loads nothing
        header += std::string(LEVEL_LINE_WORDS) + levelFileName(level) + " sha256 " + hash + "\n";
    }
    if (std::fputs(header.c_str(), recordFile.file) < 0) recordError = std::strerror(errno);
    lastFlush = tickCount();
}

bool replayUpdates() {
    if (replay.path.empty()) return false;
    const bool escape = g_input.keyDown(DIK_ESCAPE);  // the real keyboard's, from the poll
    const uint32_t now = timerTime();
    if (!replay.started) {
        replay.started = true;
        replay.startTime = now;
        replay.lastTime = now;
    }
    // The replay goes on from where it stood when the game paused (P, the focus lost); a
    // stall longer than a slow frame could be (a stopped process, a suspended machine)
    // counts as 60 ms, as it does for the game's own time step. Neither may burst into the
    // steps of the time it lasted.
    uint32_t goesOnFrom = replay.lastTime;
    takeResumeTime(goesOnFrom);
    if (now - goesOnFrom > REPLAY_STALL_MS) goesOnFrom = now - static_cast<uint32_t>(MAX_FRAME_DT_MS);
    replay.startTime += goesOnFrom - replay.lastTime;
    replay.lastTime = now;
    // In real time, every step whose recorded moment has come; with --fast, one per frame.
    const double elapsed = static_cast<double>(now - replay.startTime);
    bool ranOne = false;
    while (const ScriptStep* due = nextRecordedStep()) {
        const ScriptStep step = *due;
        if (g_options.fast ? ranOne : elapsed < replay.dueMs + step.dt) break;
        replay.dueMs += step.dt;
        replay.hasPending = false;
        ranOne = true;

        holdRecordedKeys(step, escape);
        float dt = step.dt;
        if (dt > MAX_FRAME_DT_MS) dt = MAX_FRAME_DT_MS;
        recordStep(dt);
        updatePlayer(dt);
        updateFormation(dt);
        detectCollisions();
        if (g_input.keyDown(DIK_ESCAPE)) {
            g_window->kill();
            return true;
        }
    }
    // The recording is over, or Escape came while no recorded update was due.
    if (escape || nextRecordedStep() == nullptr) g_window->kill();
    return true;
}

void noteUpdate(float dt) { recordStep(dt); }

void abandonRecordings() { forgetRecordings(); }

int finishRecordings(bool runFailed) {
    int status = replay.failed ? USAGE_EXIT_CODE : 0;
    // A run that failed (its display mode refused, its window destroyed) replaces no file:
    // only a recording already in place is finished.
    if (runFailed) {
        if (!recordFile.renamed) abandonReplacing(recordFile);
        dumpPath.clear();
    }
    if (recordFile.file != nullptr) {
        // The end line tells a whole recording from one cut short by a crash or a kill; one
        // that lost lines gets none, and replaces nothing unless it already has.
        const std::string end = endLine(updatesRun) + "\n";
        if (recordError.empty() && std::fputs(end.c_str(), recordFile.file) < 0) recordError = std::strerror(errno);
        std::string why = recordError;
        if (!recordError.empty() || !finishReplacing(recordFile, why)) {
            std::fprintf(stderr, "trovenza: the recording \"%s\" could not be written in full: %s\n",
                         recordFile.target.c_str(), why.c_str());
            abandonReplacing(recordFile);
            status = SETUP_FAILED_EXIT_CODE;
        }
    }
    if (!dumpPath.empty()) {
        std::string world;
        appendWorldJson(world, updatesRun, lastDt, soundLog());
        std::string why;
        if (!writeFileReplacing(dumpPath, world, why)) {
            std::fprintf(stderr, "trovenza: the world could not be written to \"%s\": %s\n", dumpPath.c_str(),
                         why.c_str());
            status = SETUP_FAILED_EXIT_CODE;
        }
    }
    forgetRecordings();
    return status;
}
