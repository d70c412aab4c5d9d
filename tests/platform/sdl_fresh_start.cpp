// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh start before each of the SDL platform's tests, whatever order they run in: the
// program-wide state put back as at the program's start, and the SDL drivers chosen by the
// environment as the run began (a test that picks the dummy or offscreen driver sets its own).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "shell/program_state.h"

namespace {

constexpr const char* DRIVER_VARIABLES[] = {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"};

std::optional<std::string> variableAtStart(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

class FreshStart : public testing::EmptyTestEventListener {
public:
    FreshStart() {
        for (size_t i = 0; i < std::size(DRIVER_VARIABLES); ++i) atStart_[i] = variableAtStart(DRIVER_VARIABLES[i]);
    }
    void OnTestStart(const testing::TestInfo&) override {
        for (size_t i = 0; i < std::size(DRIVER_VARIABLES); ++i) {
            if (atStart_[i])
                setenv(DRIVER_VARIABLES[i], atStart_[i]->c_str(), 1);
            else
                unsetenv(DRIVER_VARIABLES[i]);
        }
        resetProgramState();
    }

private:
    std::optional<std::string> atStart_[std::size(DRIVER_VARIABLES)];
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return true;
}();

}  // namespace
