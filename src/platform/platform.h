// SPDX-License-Identifier: GPL-3.0-or-later
// The platform services the shell and the picture use, one small header each, gathered here
// for the code that uses several: the clocks, the window messages, the window's title and
// state, the program's folder and the keys read outside an update. The window, the input
// devices, the message box, the sound and the settings store have headers of their own.
#pragma once

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/folder.h"
#include "platform/keys_now.h"
#include "platform/window_state.h"
