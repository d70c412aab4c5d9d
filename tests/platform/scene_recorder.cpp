// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene_recorder.h"

#include "game/world.h"
#include "platform/clock.h"
#include "render/bitmap_text.h"
#include "render/frame.h"
#include "render/keys_hint_draw.h"
#include "render/level_display_draw.h"
#include "render/options_screen_draw.h"
#include "render/scene.h"
#include "render/textures.h"

// Satisfies the render calls at link time and leaves their traces in one global, which the tests
// read once the loop has run. Lists and counters grow from call to call until resetSceneRecorder
// replaces the whole object, so a test resets first or compares with a count taken earlier.
SceneRecorder scene;

void resetSceneRecorder() { scene = SceneRecorder{}; }

// Copies the clock and position as they stand at the call, so later movement leaves earlier
// entries unchanged.
void drawScene() { scene.frames.push_back({tickCount(), player.playerX}); }
void startReadingPictures() {}
void loadTextures() { scene.texturesLoaded = true; }
void initGL() {}
void clearFrame() {}
void drawPausedText(bool dimmed) { scene.pausedFrames.push_back(dimmed); }
void drawLevelDisplay(int32_t level, int32_t clearedLevel) { scene.levelDisplays.emplace_back(level, clearedLevel); }
void buildFont() {}
void printText(const char*, ...) {}
void drawOptionsScreen(const OptionsScreenLine* lines, int count, InputKind input, bool large) {
    ++scene.optionsScreensDrawn;
    scene.optionsScreenInput = input;
    scene.optionsScreenLarge = large;
    // Without this the rows of successive draws would pile up; only the counter spans them all.
    scene.optionsScreenLines.clear();
    // A selected row labelled Volumen with value 100 becomes "> Volumen: 100"; a count of 0 leaves
    // the list empty.
    for (int i = 0; i < count; ++i)
        scene.optionsScreenLines.push_back((lines[i].selected ? "> " : "") + std::string(lines[i].label) + ": " +
                                           lines[i].value);
}
void drawSoundOffMark() { ++scene.soundOffMarksDrawn; }
void drawKeysHint() { ++scene.keysHintsDrawn; }
