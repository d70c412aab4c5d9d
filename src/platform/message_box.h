// SPDX-License-Identifier: GPL-3.0-or-later
// A message box with the program's text and caption that waits for OK. The text also goes
// to stderr as one line, "caption: text", so that a run without a screen shows it; with
// TROVENZA_NO_DIALOGS=1 (automated runs) it goes only there.
#pragma once

// Box styles by their published values.
constexpr unsigned BOX_OK = 0x00;               // MB_OK
constexpr unsigned BOX_ICON_STOP = 0x10;        // MB_ICONSTOP
constexpr unsigned BOX_ICON_EXCLAMATION = 0x30; // MB_ICONEXCLAMATION
constexpr unsigned BOX_ICON_INFORMATION = 0x40; // MB_ICONINFORMATION

// owner: the window handle of the box's owner, or null for none.
void showMessageBox(void* owner, const char* text, const char* caption, unsigned style);
// The same box; detail (the file and what is wrong, say) goes only to the stderr line,
// after the text in brackets, so that the box keeps its own words.
void showMessageBox(void* owner, const char* text, const char* caption, unsigned style, const char* detail);

// The dialog itself, which each platform shows its own way (none when headless).
void showDialog(void* owner, const char* text, const char* caption, unsigned style);

// The game's boxes in English, for a player who asks for it (language = en): every box text
// the game has, Spanish, beside its English version in one table (message_box.cpp). The shell
// says once at start-up which the boxes speak; by default they keep the game's own.
void speakBoxesInEnglish(bool english);
// The text a box shows: the game's own, or its English version where English is asked for. A
// text with a file's name after a known beginning keeps the name; one not in the table stays
// as it is.
const char* boxText(const char* text, char* buffer, unsigned long size);
