// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh world for each test: program-start values, the 800 x 600 window, no keys held,
// no sounds recorded, no unreadable level file said yet. Level files are read from the
// working directory (assets/).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/level.h"
#include "game/world.h"
#include "input/input_devices.h"
#include "platform/gl_window.h"
#include "ports/null/sound_recorder.h"

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.width = 800;
        window_.height = 600;
        g_window = &window_;
        resetWorldToProgramStart();
        forgetReportedLevels();
        holdKeys({});
        recordedSounds().clear();
    }

    static void holdKeys(std::initializer_list<int> codes) {
        uint8_t state[256] = {};
        for (int code : codes) state[code] = 0x80;
        g_input.setKeyState(state);
    }

    static void setAllTypes(int32_t type) {
        for (auto& row : alienGrid)
            for (Alien& alien : row) alien.sprite = type;
    }

    static std::vector<int32_t> types() {
        std::vector<int32_t> result;
        for (auto& row : alienGrid)
            for (Alien& alien : row) result.push_back(alien.sprite);
        return result;
    }

    // Puts every alien out of the way (Dead, far off), so a test can place the ones it needs.
    static void clearFormation() {
        for (auto& row : alienGrid)
            for (Alien& alien : row) alien = Alien{Dead, 0, 400.0f, 2000.0f, 0.0f};
    }

    GLWindow window_;
};
