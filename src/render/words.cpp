// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/words.h"

// Looks up the text for an id in a constant table and gives it in the language currently chosen
// for that kind of text. Each row pairs an id with its Spanish and English words and a flag that
// picks one of the two settings held here. The lookup uses the id's number as the row index, so
// the table must follow the enum's order, and compile-time checks stop the build when it does not.
// Both settings start as Spanish and are read again at each lookup, so a change shows from the
// next call on.
PictureLanguages g_pictureLanguages;

// The pointer returned is one of the two held in words; no text is copied, so it lasts as long as
// the string it was built from.
const char* inLanguage(const Words& words, Language language) {
    // English is given only when it was asked for and exists. A Words built from "F1" alone has a
    // null en, so both languages give "F1".
    return language == Language::English && words.en != nullptr ? words.en : words.es;
}

namespace {

// One table row. The id is not used by the lookup itself; it is there so that the order can be
// checked at compile time.
struct PictureRow {
    PictureText id;
    bool gameOwn;  // one of the game's own texts, which stays Spanish unless English is asked for
    Words words;
};

// Names for the gameOwn column, so a row shows which of the two language settings it follows.
constexpr bool GAME = true;
constexpr bool AROUND = false;

// The font has no accented letters: every text keeps to plain ASCII, as the story does. The
// English story keeps the Spanish one's lines, places and timing, each line at most 62
// characters, as long as the longest Spanish one, so it fits the frame from x = 10.
constexpr PictureRow PICTURE_TEXTS[] = {
    {PictureText::Presents, GAME, {"PRESENTA", "PRESENTS"}},
    // The runs of spaces inside the Spanish lines belong to the story.
    {PictureText::Story1, GAME,
     {"Hace mucho tiempo, en una galaxia muy  lejana,  se   celebraba",
      "A long time ago, in a galaxy far, far away, the eleventh"}},
    {PictureText::Story2, GAME,
     {"la onceaba edicion de    una  party  llamada  Quimbrera, en el",
      "edition of a party called Quimbrera was being held; at that"}},
    {PictureText::Story3, GAME,
     {"susodicho evento a las 6 de    la   tarde   los  organizadores",
      "very event, at 6 in the evening, the organisers decided to"}},
    {PictureText::Story4, GAME,
     {"decidieron tocar la marrana a los  concursantes proponiendoles",
      "tease the contestants by asking them to make a game whose"}},
    {PictureText::Story5, GAME,
     {"hacer un juego en el que tendria que   salir como protagonista",
      "main character had to be a penguin, an animal commonly known"}},
    {PictureText::Story6, GAME,
     {"principal un pinguino, animal vulgarmente conocido como pajaro",
      "as the silly bird; as one of the entrants, nicknamed Pelzo,"}},
    {PictureText::Story7, GAME,
     {"bobo, como uno de los participantes apodado Pelzo ya no queria",
      "did not want to download any more porn off the LAN, he chose"}},
    {PictureText::Story8, GAME,
     {"bajarse mas porno de la lan pues decidio   crear uno, y lo que",
      "to make one himself instead, and what came out of it"}},
    {PictureText::Story9, GAME, {"salio fue esto XDDDDDDD", "was this XDDDDDDD"}},
    // Five letters at the middle; the English word as long.
    {PictureText::Paused, GAME, {"PAUSA", "PAUSE"}},
    {PictureText::OptionsTitle, AROUND, {"OPCIONES", "OPTIONS"}},
    {PictureText::KeyboardHeading, AROUND, {"TECLADO", "KEYBOARD"}},
    {PictureText::PadHeading, AROUND, {"MANDO", "GAMEPAD"}},
    {PictureText::Arrows, AROUND, {"Flechas", "Arrows"}},
    {PictureText::Move, AROUND, {"mover", "move"}},
    {PictureText::BoostKeys, AROUND, {"A + flecha", "A + arrow"}},
    {PictureText::Boost, AROUND, {"impulso", "boost"}},
    {PictureText::SpaceKey, AROUND, {"Espacio", "Space"}},
    {PictureText::Fire, AROUND, {"disparar", "fire"}},
    {PictureText::DigitKeys, AROUND, {"1 a 9", "1 to 9"}},
    {PictureText::GoToLevel, AROUND, {"ir al nivel", "go to a level"}},
    {PictureText::PlayOnKey, AROUND, {"V", "V"}},
    {PictureText::PlayOnAfterEnd, AROUND, {"seguir tras el fin", "go on after the end"}},
    {PictureText::PauseKeys, AROUND, {"P, Pausa", "P, Pause"}},
    {PictureText::Pause, AROUND, {"pausa", "pause"}},
    {PictureText::MuteKey, AROUND, {"M", "M"}},
    {PictureText::Sound, AROUND, {"sonido", "sound"}},
    {PictureText::DisplayKeys, AROUND, {"F11, Alt+Intro", "F11, Alt+Enter"}},
    {PictureText::WindowOrScreen, AROUND, {"ventana o pantalla", "window or screen"}},
    {PictureText::PageDisplayKey, AROUND, {"F11", "F11"}},
    {PictureText::FullScreen, AROUND, {"pantalla completa", "full screen"}},
    {PictureText::OptionsKey, AROUND, {"F1", "F1"}},
    {PictureText::Options, AROUND, {"opciones", "options"}},
    {PictureText::EscapeKey, AROUND, {"Escape", "Escape"}},
    {PictureText::Quit, AROUND, {"salir", "quit"}},
    {PictureText::PadMoveButtons, AROUND, {"Cruceta, palanca", "D-pad, stick"}},
    {PictureText::PadFireButton, AROUND, {"A", "A"}},
    {PictureText::PadBoostButtons, AROUND, {"X, LB, RB", "X, LB, RB"}},
    {PictureText::PadPauseButton, AROUND, {"Start", "Start"}},
    {PictureText::PadPlayOnButton, AROUND, {"Back", "Back"}},
    {PictureText::PadOptionsButton, AROUND, {"Y", "Y"}},
    {PictureText::PlayOn, AROUND, {"seguir", "play on"}},
    {PictureText::OptionsFooter, AROUND,
     {"Flechas: elegir y cambiar  Intro: cambiar  F1, Escape: volver",
      "Arrows: choose and change  Enter: change  F1, Escape: back"}},
    {PictureText::PadFooter, AROUND,
     {"Cruceta: elegir y cambiar  %s: cambiar  %s: volver", "D-pad: choose and change  %s: change  %s: back"}},
    {PictureText::TouchFooter, AROUND,
     {"Toca una fila: elegir  su valor o < >: cambiar  X: volver",
      "Tap a row: choose  its value or < >: change  X: back"}},
    {PictureText::KeysHint, AROUND, {"F1: teclas y opciones", "F1: keys and options"}},
};
constexpr int PICTURE_TEXT_COUNT = static_cast<int>(PictureText::Count);
// The table's size comes from its rows, so an id added to the enum without a row, or a row without
// an id, stops the build here.
static_assert(sizeof PICTURE_TEXTS / sizeof PICTURE_TEXTS[0] == PICTURE_TEXT_COUNT, "a row for every text");

// Compares each row's id with its position. Two swapped rows would keep the count right and yet
// give each id the other's text.
constexpr bool inOrder() {
    for (int i = 0; i < PICTURE_TEXT_COUNT; ++i)
        if (static_cast<int>(PICTURE_TEXTS[i].id) != i) return false;
    return true;
}
static_assert(inOrder(), "the rows in the order of PictureText, so that an id is its row");

// Counts the bytes before the terminating NUL at compile time, where std::strlen is not guaranteed
// to work. In plain ASCII, bytes and characters are the same number.
constexpr int length(const char* text) {
    int n = 0;
    while (text[n] != '\0') ++n;
    return n;
}
// Measures en directly, without the fall back to Spanish, so a story row with no English fails the
// build too: its null pointer cannot be read in a constant expression.
constexpr bool storyFits() {
    for (int i = static_cast<int>(PictureText::Story1); i <= static_cast<int>(PictureText::Story9); ++i)
        if (length(PICTURE_TEXTS[i].words.en) > 62) return false;
    // The pause word must match exactly, not just fit: "PAUSE" has 5 letters, as "PAUSA" has.
    return length(PICTURE_TEXTS[static_cast<int>(PictureText::Paused)].words.en) == 5;
}
static_assert(storyFits(), "the English story's lines fit where the Spanish ones are drawn");

}  // namespace

// The text belongs to the table and must not be freed. A footer with %s in it comes back unfilled,
// for the caller to format.
const char* pictureText(PictureText id) {
    const int at = static_cast<int>(id);
    // Count and any number outside the enum give an empty string, never null, so the result can be
    // read without a check.
    if (at < 0 || at >= PICTURE_TEXT_COUNT) return "";
    const PictureRow& row = PICTURE_TEXTS[at];
    // With game Spanish and around English, Paused (row 10, gameOwn true) gives "PAUSA", while
    // Pause, a row of the options texts, gives "pause".
    return inLanguage(row.words, row.gameOwn ? g_pictureLanguages.game : g_pictureLanguages.around);
}
