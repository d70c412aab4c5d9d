// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/int_reader.h"

namespace {

// Reads whitespace-separated decimal integers one character at a time, checking the range by hand.
// The two flags outlive each call: failed_ makes every later read fail, and atEnd_ remembers an
// end of file met right behind a number, which is still returned.
bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool IntReader::read(int32_t& value) {
    if (failed_ || atEnd_) {
        failed_ = true;
        return false;
    }
    int c = std::getc(file_);
    while (c != EOF && isBlank(c)) c = std::getc(file_);
    if (c == EOF) {
        failed_ = atEnd_ = true;
        return false;
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = (c == '-');
        c = std::getc(file_);
    }
    int64_t magnitude = 0;
    bool anyDigit = false;
    bool tooBig = false;
    while (c >= '0' && c <= '9') {
        anyDigit = true;
        if (!tooBig) {
            magnitude = magnitude * 10 + (c - '0');
            // 2147483648 passes here because a minus sign makes it valid. Beyond it the digits are
            // consumed but no longer added, so the magnitude cannot overflow.
            if (magnitude > 2147483648LL) tooBig = true;
        }
        c = std::getc(file_);
    }
    if (c == EOF)
        atEnd_ = true;
    else
        std::ungetc(c, file_);  // a letter behind the digits stays for the next read
    if (!anyDigit || tooBig || (!negative && magnitude > 2147483647LL)) {
        failed_ = true;
        return false;
    }
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}
