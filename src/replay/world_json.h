// SPDX-License-Identifier: GPL-3.0-or-later
// One line of JSON with the whole world after an update, for the demo-sync check.
#pragma once

#include <string>
#include <vector>

// The shortest decimal text that reads back as the same 32-bit float.
std::string shortestFloat(float value);

// Appends the world as one JSON object and a newline to `out`.
void appendWorldJson(std::string& out, long update, float dt, const std::vector<std::string>& sounds);
