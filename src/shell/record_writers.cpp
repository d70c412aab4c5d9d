// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/record_writers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/message_value.h"
#include "files/new_file.h"
#include "files/output_file.h"
#include "game/level.h"
#include "game/world.h"
#include "game/sound.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "platform/clock.h"
#include "replay/script.h"
#include "replay/sha256.h"
#include "replay/world_json.h"
#include "shell/keepsakes.h"
#include "shell/language.h"
#include "shell/options.h"
#include "shell/replay_reader.h"

namespace {

constexpr uint32_t FLUSH_PERIOD_MS = 1000;

PendingFile recordFile;  // written beside its target, renamed over it at the first flush
// --record alone: the new, empty file made under a name of its own, which the recording
// replaces; removed again if the recording never does.
std::string reservedRecording;
std::string recordError;  // the first failed write's reason
uint32_t lastFlush = 0;
std::string dumpPath;
long updatesRun = 0;
float lastDt = 0.0f;

// The browser's page keeps every game's recording in memory, the bytes --record would write.
// An hour of play is some 3 MB; a tab left at game over for days stops keeping at the limit.
constexpr size_t KEPT_RECORDING_LIMIT = size_t{64} << 20;
constexpr size_t KEPT_RECORDING_START = size_t{256} << 10;
struct KeptRecording {
    bool on = false;
    bool full = false;    // at the limit: no more lines, and no end line
    std::string text;     // the header and a line an update
    int64_t updates = 0;  // the lines kept
};
KeptRecording kept;

// The step and its line, reused by every update: their memory is kept from one to the next.
ScriptStep stepHeld;
std::string stepLine;

void keepLine(const std::string& line) {
    if (!kept.on || kept.full) return;
    if (kept.text.size() + line.size() + 1 > KEPT_RECORDING_LIMIT) {
        kept.full = true;
        return;
    }
    kept.text += line;
    kept.text += '\n';
    ++kept.updates;
}

void forgetKeptRecording() {
    kept.text.clear();
    kept.updates = 0;
    kept.full = false;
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
    if (recordFile.file == nullptr && !kept.on) return;
    // The keys a script can name are the ones the update reads; in the order of their codes.
    stepHeld.dt = dt;
    stepHeld.keys.clear();
    for (int32_t code = 0; code < 256; ++code) {
        if (scriptKeyName(code) != nullptr && g_input.keyDown(code)) stepHeld.keys.push_back(code);
    }
    stepLine.clear();
    appendScriptLine(stepLine, stepHeld);
    if (recordFile.file != nullptr) writeRecordLine(stepLine);
    keepLine(stepLine);
}

// Back to a run without recordings; a run ends here, so the next starts afresh (the tests
// run several in one process). A recording not finished by then replaces nothing.
void forgetRecordings() {
    const bool recorded = recordFile.renamed;
    abandonReplacing(recordFile);
    if (!reservedRecording.empty() && !recorded) releaseNewFile(reservedRecording);
    reservedRecording.clear();
    recordFile = PendingFile{};
    recordError.clear();
    updatesRun = 0;
    lastDt = 0.0f;
    dumpPath.clear();
    soundLog().clear();
    g_soundLogOn = false;
}

// --record alone: a name of the date and time in the player's recordings, never one already
// there; said on stderr, as the player named no file.
bool reserveRecording(std::string& path) {
    const std::string folder = recordingsFolder();
    std::string why = "the player's data folder is unknown";
    if (folder.empty() || !reserveNewFile(folder, dateTimeStem(), ".rec", reservedRecording, why)) {
        std::fprintf(stderr, shellText(ShellText::CannotMakeRecording), messageValue(folder).c_str(),
                     why.c_str());
        return false;
    }
    path = reservedRecording;
    std::fprintf(stderr, shellText(ShellText::RecordingTo), messageValue(path).c_str());
    return true;
}

bool openFiles() {
    std::string why;
    if (!g_options.recordPath.empty() || g_options.recordToDataFolder) {
        std::string path;
        if (g_options.recordToDataFolder) {
            if (!reserveRecording(path)) return false;
        } else {
            path = absolutePath(g_options.recordPath);
        }
        if (!beginReplacing(path, recordFile, why)) {
            std::fprintf(stderr, shellText(ShellText::CannotWriteRecording), messageValue(path).c_str(), why.c_str());
            return false;
        }
    }
    if (!g_options.dumpWorldPath.empty()) {
        // Tried now so that a path that cannot be written fails before the game, not after.
        dumpPath = absolutePath(g_options.dumpWorldPath);
        if (!canReplace(dumpPath, why)) {
            std::fprintf(stderr, shellText(ShellText::CannotWriteWorld), messageValue(dumpPath).c_str(), why.c_str());
            return false;
        }
        g_soundLogOn = true;
    }
    return true;
}

}  // namespace

bool openRecordings() {
    forgetRecordings();
    forgetKeptRecording();
    if (openFiles()) return true;
    forgetRecordings();
    return false;
}

void startRecordings() {
    if (recordFile.file == nullptr && !kept.on) return;
    std::string header = std::string("# ") + versionText() +
                         ": one game update a line, the time step in ms and the keys held\n";
    for (int level = 1; level <= LAST_LEVEL; ++level) {
        const std::string hash = sha256OfFile(levelFileName(level));
        if (hash.empty()) continue;  // a missing level is reported by nothing, and loads nothing
        header += std::string(LEVEL_LINE_WORDS) + levelFileName(level) + " sha256 " + hash + "\n";
    }
    if (kept.on) {
        kept.text.reserve(KEPT_RECORDING_START);
        kept.text = header;
    }
    if (recordFile.file == nullptr) return;
    if (std::fputs(header.c_str(), recordFile.file) < 0) recordError = std::strerror(errno);
    lastFlush = tickCount();
}

void noteUpdate(float dt) { recordStep(dt); }

void abandonRecordings() {
    forgetRecordings();
    forgetKeptRecording();
    kept.on = false;
}

void keepRecordingsInMemory(bool on) { kept.on = on; }

std::string keptRecording() {
    if (kept.text.empty() || kept.full) return kept.text;
    return kept.text + endLine(kept.updates) + "\n";
}

int finishRecordings(bool runFailed) {
    int status = 0;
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
                         messageValue(recordFile.target).c_str(), why.c_str());
            abandonReplacing(recordFile);
            status = SETUP_FAILED_EXIT_CODE;
        }
    }
    if (!dumpPath.empty()) {
        std::string world;
        appendWorldJson(world, updatesRun, lastDt, soundLog());
        std::string why;
        if (!writeFileReplacing(dumpPath, world, why)) {
            std::fprintf(stderr, "trovenza: the world could not be written to \"%s\": %s\n", messageValue(dumpPath).c_str(),
                         why.c_str());
            status = SETUP_FAILED_EXIT_CODE;
        }
    }
    forgetRecordings();
    return status;
}
