// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard codes the program asks for, by their published DirectInput names and values.
#pragma once

#include <cstdint>

// A key of a 256-byte snapshot, laid out as DirectInput's, is down when its high bit is set.
inline bool keyDownIn(const uint8_t keys[256], int code) { return (keys[code] & 0x80) != 0; }

#ifndef DIK_ESCAPE
#define DIK_ESCAPE 0x01
#define DIK_1 0x02
#define DIK_2 0x03
#define DIK_3 0x04
#define DIK_4 0x05
#define DIK_5 0x06
#define DIK_6 0x07
#define DIK_7 0x08
#define DIK_8 0x09
#define DIK_9 0x0A
#define DIK_P 0x19
#define DIK_RETURN 0x1C
#define DIK_A 0x1E
#define DIK_V 0x2F
#define DIK_M 0x32
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_F1 0x3B
#define DIK_F11 0x57
#define DIK_F12 0x58
#define DIK_NUMPADENTER 0x9C
#define DIK_RMENU 0xB8
#define DIK_PAUSE 0xC5
#define DIK_UP 0xC8
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_DOWN 0xD0
#endif
