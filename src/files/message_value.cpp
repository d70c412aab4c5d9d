// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/message_value.h"

namespace {

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string messageValue(const std::string& value) {
    if (value.size() <= MESSAGE_VALUE_MAX_BYTES) return value;
    constexpr std::size_t ELLIPSIS = 3;
    const std::size_t keep = (MESSAGE_VALUE_MAX_BYTES - ELLIPSIS) / 2;
    // The head ends before a character's continuation bytes, the tail starts at a character.
    std::size_t headEnd = keep;
    while (headEnd > 0 && continuationByte(value[headEnd])) --headEnd;
    std::size_t tailStart = value.size() - keep;
    while (tailStart < value.size() && continuationByte(value[tailStart])) ++tailStart;
    return value.substr(0, headEnd) + "..." + value.substr(tailStart);
}
