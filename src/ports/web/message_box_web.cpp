// SPDX-License-Identifier: GPL-3.0-or-later
// A message box in the page: its words go to the page's line of messages; the console has
// already had the whole line from the shared box, on stderr. Nothing waits for OK.
#include "platform/message_box.h"
#include "ports/web/web_page.h"

void showDialog(void*, const char* text, const char* caption, unsigned) { pageMessage(caption, text); }
