// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's texts in the game's two languages, all in one table (render/words.cpp), and
// the languages the picture speaks, chosen once at start-up by the shell. The game's own
// texts (the intro's, the pause's) and the texts around the game (the options screen's, the
// hint's) may speak different ones: the game keeps its Spanish unless the player asks for
// English.
#pragma once

enum class Language { Spanish, English };

// A text in both languages, as plain bytes: no locale of the machine that built or runs the
// game changes them.
// A text given once (a key's name, or a row not yet put in English) is the same in both.
struct Words {
    constexpr Words(const char* spanish, const char* english = nullptr) : es(spanish), en(english) {}
    const char* es;
    const char* en;
};

const char* inLanguage(const Words& words, Language language);

struct PictureLanguages {
    Language game = Language::Spanish;    // the intro's story and banners, "PAUSA"
    Language around = Language::Spanish;  // the options screen, the keys hint
};
extern PictureLanguages g_pictureLanguages;

enum class PictureText {
    Presents,
    Story1, Story2, Story3, Story4, Story5, Story6, Story7, Story8, Story9,
    Paused,
    OptionsTitle,
    KeyboardHeading,
    PadHeading,
    Arrows, Move,
    BoostKeys, Boost,
    SpaceKey, Fire,
    DigitKeys, GoToLevel,
    PlayOnKey, PlayOnAfterEnd,
    PauseKeys, Pause,
    MuteKey, Sound,
    DisplayKeys, WindowOrScreen,
    PageDisplayKey, FullScreen,
    OptionsKey, Options,
    EscapeKey, Quit,
    PadMoveButtons, PadFireButton, PadBoostButtons, PadPauseButton, PadPlayOnButton, PadOptionsButton, PlayOn,
    OptionsFooter,
    PadFooter,  // %s the pad's fire button, then its options button
    TouchFooter,
    KeysHint,
    Count,
};

// The game's own texts speak g_pictureLanguages.game, the rest .around.
const char* pictureText(PictureText id);

constexpr int STORY_LINE_COUNT = 9;
