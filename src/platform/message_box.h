// A message box with the program's text and caption that waits for OK. Each platform
// implements it; the text also goes to stderr so that a run without a screen shows it.
#pragma once

// Box styles by their published values.
constexpr unsigned BOX_OK = 0x00;               // MB_OK
constexpr unsigned BOX_ICON_STOP = 0x10;        // MB_ICONSTOP
constexpr unsigned BOX_ICON_EXCLAMATION = 0x30; // MB_ICONEXCLAMATION
constexpr unsigned BOX_ICON_INFORMATION = 0x40; // MB_ICONINFORMATION

// owner: the window handle of the box's owner, or null for none.
void showMessageBox(void* owner, const char* text, const char* caption, unsigned style);
