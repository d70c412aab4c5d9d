// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_facts.h"

#include <windows.h>

namespace {

// The user's interface language by its ISO 639 name ("es" for any Spanish, "en" for any
// English); null when the system cannot name it.
const char* userInterfaceLanguageWin32() {
    static char name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, name, static_cast<int>(sizeof name)) <= 0) return nullptr;
    return name;
}

}  // namespace

// The settings file and the rest are told in the README beside the program.
const PlatformFacts PLATFORM_FACTS = {
    "%APPDATA%\\Trovenza\\recordings",
    "README.txt",
    "",
    true,
    "",
    false,
    userInterfaceLanguageWin32,
};
