// The headless sound: every playSound is recorded, in order, instead of heard.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& recordedSounds();
