#include "shell/recording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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
#include "shell/main_loop.h"
#include "shell/options.h"

namespace {

constexpr int LEVEL_COUNT = 10;
constexpr uint32_t FLUSH_PERIOD_MS = 1000;

struct LevelHash {
    std::string path;
    std::string sha256;
};

struct Replay {
    std::string path;
    std::vector<ScriptStep> steps;
    std::vector<LevelHash> levels;  // as the recording's header names them
    size_t next = 0;
    bool started = false;
    uint32_t startTime = 0;
    double dueMs = 0.0;  // recorded time up to and including the next step
};

Replay replay;
std::FILE* recordFile = nullptr;
uint32_t lastFlush = 0;
std::string dumpPath;
long updatesRun = 0;
float lastDt = 0.0f;

std::string absolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

// "# level Niveles/nivel3.txt sha256 <64 hex digits>"
bool readLevelHash(const std::string& line, LevelHash& level) {
    std::istringstream words(line);
    std::string hash, tag, sha;
    if (!(words >> hash >> tag >> level.path >> sha >> level.sha256)) return false;
    return hash == "#" && tag == "level" && sha == "sha256";
}

bool readReplay(const std::string& path) {
    replay = Replay{};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "trovenza: cannot read the recording \"%s\": %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream in(text);
    ScriptReader reader(in);
    ScriptStep step;
    while (reader.next(step)) replay.steps.push_back(step);
    if (!reader.error().empty()) {
        std::fprintf(stderr, "trovenza: %s: %s\n", path.c_str(), reader.error().c_str());
        return false;
    }
    // The reader has taken every line as text: the header's level lines can be read now.
    std::istringstream lines(text);
    LevelHash level;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# level ", 0) == 0 && readLevelHash(line, level)) replay.levels.push_back(level);
    }
    replay.path = path;
    return true;
}

std::FILE* openForWriting(const std::string& path, const char* what) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "trovenza: cannot write the %s \"%s\": %s\n", what, path.c_str(),
                     std::strerror(errno));
    }
    return file;
}

void writeRecordLine(const std::string& line) {
    std::fputs(line.c_str(), recordFile);
    std::fputc('\n', recordFile);
    // At most a second of play is lost if the game ends without its exit.
    const uint32_t now = tickCount();
    if (now - lastFlush >= FLUSH_PERIOD_MS) {
        std::fflush(recordFile);
        lastFlush = now;
    }
}

void recordStep(float dt) {
    ++updatesRun;
    lastDt = dt;
    soundLog().clear();
    if (recordFile == nullptr) return;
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
// run several in one process).
void forgetRecordings() {
    if (recordFile != nullptr) std::fclose(recordFile);
    recordFile = nullptr;
    replay = Replay{};
    updatesRun = 0;
    lastDt = 0.0f;
    dumpPath.clear();
    soundLog().clear();
    g_soundLogOn = false;
}

bool openFiles() {
    if (!g_options.playPath.empty()) {
        if (!readReplay(absolute(g_options.playPath))) return false;
    }
    if (!g_options.recordPath.empty()) {
        recordFile = openForWriting(absolute(g_options.recordPath), "recording");
        if (recordFile == nullptr) return false;
    }
    if (!g_options.dumpWorldPath.empty()) {
        // Opened now so that a path that cannot be written fails before the game, not after.
        dumpPath = absolute(g_options.dumpWorldPath);
        std::FILE* dump = openForWriting(dumpPath, "world");
        if (dump == nullptr) return false;
        std::fclose(dump);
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
        const std::string here = sha256OfFile(level.path);
        if (here != level.sha256) {
            std::fprintf(stderr, "trovenza: warning: %s was recorded with another %s%s; playing on\n",
                         replay.path.c_str(), level.path.c_str(), here.empty() ? " (missing here)" : "");
        }
    }
    if (recordFile == nullptr) return;
    std::string header = std::string("# ") + versionText() +
                         ": one game update a line, the time step in ms and the keys held\n";
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        const std::string hash = sha256OfFile(levelFileName(level));
        if (hash.empty()) continue;  // a missing level is reported by nothing, and loads nothing
        header += std::string("# level ") + levelFileName(level) + " sha256 " + hash + "\n";
    }
    std::fputs(header.c_str(), recordFile);
    std::fflush(recordFile);
    lastFlush = tickCount();
}

bool replayUpdates() {
    if (replay.path.empty()) return false;
    const bool escape = g_input.keyDown(DIK_ESCAPE);  // the real keyboard's, from the poll
    const uint32_t now = timerTime();
    if (!replay.started) {
        replay.started = true;
        replay.startTime = now;
    }
    // In real time, every step whose recorded moment has come; with --fast, one per frame.
    const double elapsed = static_cast<double>(now - replay.startTime);
    bool ranOne = false;
    while (replay.next < replay.steps.size()) {
        const ScriptStep& step = replay.steps[replay.next];
        if (g_options.fast ? ranOne : elapsed < replay.dueMs + step.dt) break;
        replay.dueMs += step.dt;
        ++replay.next;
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
    if (escape || replay.next == replay.steps.size()) g_window->kill();
    return true;
}

void noteUpdate(float dt) { recordStep(dt); }

bool finishRecordings() {
    bool written = true;
    if (recordFile != nullptr) {
        written = std::ferror(recordFile) == 0;  // a failed write of any line, a full disk
        written = std::fclose(recordFile) == 0 && written;
        recordFile = nullptr;
        if (!written) std::fprintf(stderr, "trovenza: the recording could not be written in full\n");
    }
    if (!dumpPath.empty()) {
        std::string world;
        appendWorldJson(world, updatesRun, lastDt, soundLog());
        std::FILE* dump = openForWriting(dumpPath, "world");
        const bool ok = dump != nullptr && std::fwrite(world.data(), 1, world.size(), dump) == world.size();
        if (dump == nullptr || std::fclose(dump) != 0 || !ok) {
            std::fprintf(stderr, "trovenza: the world could not be written to \"%s\"\n", dumpPath.c_str());
            written = false;
        }
    }
    forgetRecordings();
    return written;
}
