// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's file of the user's folders (user-dirs.dirs, written by xdg-user-dirs-update):
// lines such as XDG_PICTURES_DIR="$HOME/Pictures", a folder given under the home or as an
// absolute path, in double quotes with backslash escapes.
#pragma once

#include <string>

// The folder text names under key (XDG_PICTURES_DIR), with $HOME replaced by home. Empty when
// the key is missing, its line is not of that form, or it names the home itself (which the
// format takes as no such folder). The last line of the key counts.
std::string userDirsEntry(const std::string& text, const std::string& key, const std::string& home);
