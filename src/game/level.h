// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads the 18 alien types of a level file and puts the formation and the player back at
// the start of a level. Positions and states are always reset, only the types depend on
// what could be read; a file that cannot be opened (missing, unreadable, or not a regular
// file) is one line on stderr and changes nothing else.
void loadLevel(const char* path);

// Each such file is said once a run. The game never forgets them; the tests, which start many
// runs in one process, do at each fresh start.
void forgetReportedLevels();

// The file of level n (1..10): "Niveles/nivel<n>.txt".
const char* levelFileName(int level);
