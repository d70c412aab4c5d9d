// SPDX-License-Identifier: GPL-3.0-or-later
// A file of a new name, for what the game makes for a player to keep (a screenshot, a
// recording): never one that is already there.
#pragma once

#include <string>

// Makes folder (and each folder missing on the way), then takes the first of
// folder/stem.extension, folder/stem-2.extension, ... that holds nothing yet, by making it
// empty in a way that fails where anything already is. The name goes in path; false with the
// reason when the folder cannot be made or no name is free.
bool reserveNewFile(const std::string& folder, const std::string& stem, const std::string& extension,
                    std::string& path, std::string& reason);

// Removes a file reserveNewFile made, which nothing was written to.
void releaseNewFile(const std::string& path);

// "2027-01-04_16-45-03", the local date and time of now: a name every system's files take.
std::string dateTimeStem();
