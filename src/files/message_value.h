// SPDX-License-Identifier: GPL-3.0-or-later
// A value from outside (a setting, an option's word, a path) as a message shows it: whole
// when it is short, otherwise its beginning and its end with "..." between, so that one bad
// 60 KB setting or a 5 KB path is one readable line on stderr and still names what it was.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t MESSAGE_VALUE_MAX_BYTES = 160;

// At most MESSAGE_VALUE_MAX_BYTES bytes; cut between UTF-8 characters, never inside one.
std::string messageValue(const std::string& value);
