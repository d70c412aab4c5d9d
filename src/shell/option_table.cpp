// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/option_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "input/key_map.h"
#include "input/pad_map.h"
#include "platform/display_controls.h"
#include "platform/platform_facts.h"
#include "platform/sound_controls.h"
#include "platform/window_port.h"
#include "shell/options.h"
#include "shell/display_choice.h"
#include "shell/language.h"

namespace {

// A whole decimal number from 0 to 100, nothing else.
bool readVolume(const char* text, int& volume) {
    // Looking at the first character refuses null, the empty string, and a leading blank or sign,
    // which strtol would otherwise skip or accept: "+5" and " 5" are both bad values here.
    if (text == nullptr || *text < '0' || *text > '9') return false;
    // strtol sets errno on overflow but never clears it, so an error left by an earlier call would
    // make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The end pointer must have reached the terminator: "50%" stops at the percent sign and is
    // refused, as is "101" by its range. The caller's volume is written only after this test, so a
    // refused value leaves it as it was.
    if (errno != 0 || *end != '\0' || value < 0 || value > 100) return false;
    volume = static_cast<int>(value);
    return true;
}

// A switch with no value is on; with one, on or off in a few spellings.
bool readSwitch(const char* text, bool& value) {
    // Null is how getopt_long hands over an optional value that was not given, as in a bare
    // --mute.
    if (text == nullptr) {
        value = true;
        return true;
    }
    // The spellings are compared exactly, case included, so "On" matches nothing and ends at the
    // final return with value unchanged.
    for (const char* on : {"on", "yes", "true", "1"}) {
        if (std::strcmp(text, on) == 0) {
            value = true;
            return true;
        }
    }
    for (const char* off : {"off", "no", "false", "0"}) {
        if (std::strcmp(text, off) == 0) {
            value = false;
            return true;
        }
    }
    return false;
}

// One of the words, and nothing else.
bool oneOf(const char* text, std::initializer_list<const char*> words) {
    if (text == nullptr) return false;
    for (const char* word : words)
        if (std::strcmp(text, word) == 0) return true;
    return false;
}

// The scalings, in the order of Scaling and of the options screen, as the settings file
// keeps them and as the screen shows them. The font has no accents: "nitido".
constexpr ChoiceWord SCALING_WORDS[] = {{"smooth", {"suave", "smooth"}},
                                        {"sharp", {"nitido", "sharp"}},
                                        {"integer", {"entero", "integer"}}};
constexpr int SCALING_COUNT = sizeof SCALING_WORDS / sizeof SCALING_WORDS[0];
static_assert(static_cast<int>(Scaling::Integer) == SCALING_COUNT - 1, "a word for each scaling, in its order");

// smooth, sharp or integer.
bool readScaling(const char* text, Scaling& scaling) {
    if (text == nullptr) return false;
    for (int place = 0; place < SCALING_COUNT; ++place) {
        if (std::strcmp(text, SCALING_WORDS[place].kept) == 0) {
            scaling = static_cast<Scaling>(place);
            return true;
        }
    }
    return false;
}

// WIDTHxHEIGHT, each a whole number from 200 to 16384.
bool readWindowSize(const char* text, int& width, int& height) {
    unsigned w = 0;
    unsigned h = 0;
    char x = 0;
    int used = 0;
    if (text == nullptr || *text < '0' || *text > '9') return false;
    // Five digits at most keep each number within 99999, so neither can overflow; "100000x600"
    // reads 10000, then finds '0' where the 'x' belongs. %n stores how many characters were
    // consumed and is not counted in the result, hence 3. For "800x600" it stores 7, the index of
    // the terminator, while "800x600px" leaves a 'p' there and is refused.
    if (std::sscanf(text, "%5u%c%5u%n", &w, &x, &h, &used) != 3 || x != 'x' || text[used] != '\0') return false;
    // The limits are tested before either result is written, so width and height change together
    // or not at all, and the casts to int always fit.
    if (w < 200 || h < 200 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A file's name: anything but nothing.
bool readPath(const char* text, std::string& path) {
    // An empty value, as in --record=, is refused here. Rows using this reader have a null
    // valueRule, which makes parseWords say that a file name is needed.
    if (text == nullptr || *text == '\0') return false;
    path = text;
    return true;
}

// --record alone records to a new file in the player's folder of recordings; with a value,
// to that file, which may not be empty.
bool readRecordPath(const char* text, Options& options) {
    options.recordToDataFolder = text == nullptr;
    if (text == nullptr) {
        options.recordPath.clear();
        return true;
    }
    return readPath(text, options.recordPath);
}

// The display modes, each once, in the options screen's order: the option that asks for it,
// whose name the settings file also keeps under "display", and its word on the screen.
constexpr DisplayMode DISPLAY_MODES[] = {DisplayMode::Window, DisplayMode::Desktop, DisplayMode::ModeSwitch};
constexpr ChoiceWord DISPLAY_WORDS[] = {{"window", {"ventana", "window"}},
                                        {"fullscreen", {"pantalla completa", "full screen"}},
                                        {"mode-switch", {"cambio de modo", "mode switch"}}};
constexpr int DISPLAY_COUNT = sizeof DISPLAY_MODES / sizeof DISPLAY_MODES[0];
static_assert(sizeof DISPLAY_WORDS / sizeof DISPLAY_WORDS[0] == DISPLAY_COUNT, "a word for each display mode");

constexpr int displayPlace(DisplayMode mode) {
    int at = 0;
    while (at < DISPLAY_COUNT - 1 && DISPLAY_MODES[at] != mode) ++at;
    return at;
}

constexpr const char* displayOption(DisplayMode mode) { return DISPLAY_WORDS[displayPlace(mode)].kept; }

template <DisplayMode MODE>
bool askDisplay(const char*, Options& options) {
    options.display = MODE;
    options.displayKept = false;  // the settings file's reader marks its own
    return true;
}

constexpr const char* DISPLAY = "Display (the last one given counts):";
constexpr const char* PLAY = "Play:";
constexpr const char* SOUND = "Sound:";
constexpr const char* KEYS = "The player's keys (KEY: A, Space, LeftCtrl, Up, F2, Num0, ...):";
constexpr const char* PAD = "The pad's buttons, by their places (BUTTON: south, east, west, north, back,\n"
                            "start, left, right, left-shoulder or right-shoulder; + joins several):";
constexpr const char* SETTINGS = "Settings:";
constexpr const char* RECORDINGS = "Recordings:";
constexpr const char* OTHER = "Other:";
constexpr const char* ON_OR_OFF = "on or off";

using A = OptionArgument;

// The options screen: not on it; on it everywhere; not in the browser, whose page keeps its
// own full screen and always waits for the display's refresh.
constexpr OptionOnScreen NOT_SHOWN = {nullptr, 0, false};
constexpr bool EVERYWHERE = true;
constexpr bool NOT_IN_BROWSER = false;

// The kinds of row, over what they all have.
constexpr OptionOnScreen screenRow(Words label, int place, bool inBrowser, ScreenKind kind, int (*read)(),
                                   void (*write)(int)) {
    OptionOnScreen row = {label, place, inBrowser};
    row.kind = kind;
    row.read = read;
    row.write = write;
    return row;
}

constexpr OptionOnScreen onOff(Words label, int place, bool inBrowser, int (*read)(), void (*write)(int),
                               bool shownOpposite = false) {
    OptionOnScreen row = screenRow(label, place, inBrowser, ScreenKind::Switch, read, write);
    row.shownOpposite = shownOpposite;
    return row;
}

constexpr OptionOnScreen steps(Words label, int place, bool inBrowser, int (*read)(), void (*write)(int),
                               int step, int lowest, int highest) {
    OptionOnScreen row = screenRow(label, place, inBrowser, ScreenKind::Step, read, write);
    row.step = step;
    row.lowest = lowest;
    row.highest = highest;
    return row;
}

constexpr OptionOnScreen choice(Words label, int place, bool inBrowser, int (*read)(), void (*write)(int),
                                const ChoiceWord* words, int wordCount, bool (*waits)(), bool (*offered)(int)) {
    OptionOnScreen row = screenRow(label, place, inBrowser, ScreenKind::Choice, read, write);
    row.words = words;
    row.wordCount = wordCount;
    row.waits = waits;
    row.offered = offered;
    return row;
}

constexpr OptionOnScreen key(Words label, int place, int (*read)(), void (*write)(int)) {
    return screenRow(label, place, EVERYWHERE, ScreenKind::Key, read, write);
}

constexpr OptionOnScreen padButton(Words label, int place, int (*read)(), void (*write)(int)) {
    return screenRow(label, place, EVERYWHERE, ScreenKind::Pad, read, write);
}

constexpr OptionOnScreen command(Words label, int place, void (*write)(int)) {
    return screenRow(label, place, EVERYWHERE, ScreenKind::Command, [] { return 0; }, write);
}

// A switch that is a field of g_options and nothing more: the code that reads the field
// sees the change.
template <bool Options::*FIELD>
int readField() {
    return g_options.*FIELD ? 1 : 0;
}
template <bool Options::*FIELD>
void writeField(int on) {
    g_options.*FIELD = on != 0;
}
template <bool Options::*FIELD>
constexpr OptionOnScreen onOff(Words label, int place, bool inBrowser) {
    return onOff(label, place, inBrowser, readField<FIELD>, writeField<FIELD>);
}

// The settings whose change the platform puts in effect.
int readMute() { return soundMuted() ? 1 : 0; }
void writeMute(int muted) {
    g_options.mute = muted != 0;
    setSoundMuted(g_options.mute);
}
int readVolume() { return g_options.volume; }
void writeVolume(int volume) {
    g_options.volume = volume;
    setSoundVolume(volume);
}
void writeVsync(int on) {
    g_options.vsync = on != 0;
    setVsync(g_options.vsync);
}
int readDisplay() { return displayPlace(displayChosen()); }
// The frame scaler reads it at the next swap; the browser's page, which scales its canvas
// itself, is told.
int readScalingRow() { return static_cast<int>(g_options.scaling); }
void writeScalingRow(int place) {
    if (place < 0 || place >= SCALING_COUNT) return;
    g_options.scaling = static_cast<Scaling>(place);
    scaleCanvasAs(SCALING_WORDS[place].kept);
}

// The languages as the settings file keeps them, each shown in its own words. Without a
// setting the row shows the language the screen speaks; the choice waits for the next start,
// where the texts are chosen.
constexpr ChoiceWord LANGUAGE_WORDS[] = {{"es", {"castellano", "castellano"}}, {"en", {"English", "English"}}};
constexpr int LANGUAGE_COUNT = sizeof LANGUAGE_WORDS / sizeof LANGUAGE_WORDS[0];

bool readLanguage(const char* text, LanguageAsked& language) {
    if (text == nullptr) return false;
    if (std::strcmp(text, "es") == 0) language = LanguageAsked::Spanish;
    else if (std::strcmp(text, "en") == 0) language = LanguageAsked::English;
    else return false;
    return true;
}
LanguageAsked languageShown() {
    if (g_options.language != LanguageAsked::None) return g_options.language;
    return g_languages.around == Language::English ? LanguageAsked::English : LanguageAsked::Spanish;
}
int readLanguageRow() { return languageShown() == LanguageAsked::English ? 1 : 0; }
void writeLanguageRow(int place) { g_options.language = place == 1 ? LanguageAsked::English : LanguageAsked::Spanish; }
bool languageWaits() {
    const Languages asked = languagesFor(g_options.language, LanguageAsked::None);
    return g_options.language != LanguageAsked::None &&
           (asked.around != g_languages.around || asked.game != g_languages.game || asked.console != g_languages.console);
}
void writeDisplay(int place) { chooseDisplay(DISPLAY_MODES[place]); }
bool offerDisplay(int place) { return displayOffered(DISPLAY_MODES[place]); }

constexpr int VOLUME_STEP = 10;

// An action's key, by its name: any key but Escape and F1 (which the options action alone may
// take back); a key another action holds swaps with it.
template <int ACTION>
bool readKeyOption(const char* text, Options& options) {
    return assignKey(options.keyMap, ACTION, keyNamed(text));
}
template <int ACTION>
int readKey() {
    return g_keyMap.keys[ACTION];
}
// In effect at once: the next read of the keyboard gives the key its new action.
template <int ACTION>
void writeKey(int code) {
    if (code < 0 || code > 255) return;
    assignKey(g_keyMap, ACTION, static_cast<uint8_t>(code));
    g_options.keyMap = g_keyMap;
}
// An action's pad controls, by their names.
template <int ACTION>
bool readPadOption(const char* text, Options& options) {
    uint32_t controls = 0;
    return text != nullptr && padControlsNamed(text, controls) && assignPadControls(options.padMap, ACTION, controls);
}
template <int ACTION>
int readPad() {
    return static_cast<int>(g_padMap.controls[ACTION]);
}
template <int ACTION>
void writePad(int controls) {
    assignPadControls(g_padMap, ACTION, static_cast<uint32_t>(controls));
    g_options.padMap = g_padMap;
}
void writeDefaultKeys(int) {
    g_keyMap = defaultKeyMap();
    g_padMap = defaultPadMap();
    g_options.keyMap = g_keyMap;
    g_options.padMap = g_padMap;
}

// The first row of the keys' page on the options screen.
constexpr int KEYS_PLACE = 9;
constexpr const char* PAD_RULE = "south, east, west, north, left-shoulder, right-shoulder, back, start, left or right, "
                                 "or several joined by +";
constexpr const char* KEY_RULE = "a key's name, such as Space, LeftCtrl, A, Left or F2; not Escape or F1";

// An action's rows: its key, kept under the option's name, on the keys' page in the action's
// order; its pad's controls the same, on the rows after the keys.
template <int ACTION>
constexpr OptionRow keyRow(const char* name, const char* help, Words label) {
    return {name, A::Required, "KEY", KEYS, help, name, readKeyOption<ACTION>, KEY_RULE,
            key(label, KEYS_PLACE + ACTION, readKey<ACTION>, writeKey<ACTION>)};
}
template <int ACTION>
constexpr OptionRow padRow(const char* name, const char* help, Words label) {
    return {name, A::Required, "BUTTON", PAD, help, name, readPadOption<ACTION>, PAD_RULE,
            padButton(label, KEYS_PLACE + KEY_ACTION_COUNT + ACTION, readPad<ACTION>, writePad<ACTION>)};
}

// The --help section a heading stands for, whose words are the console's (shell/language.cpp).
HelpText sectionOf(const char* heading) {
    const struct {
        const char* heading;
        HelpText section;
    } sections[] = {{DISPLAY, HelpText::Display}, {PLAY, HelpText::Play},         {SOUND, HelpText::Sound},     {KEYS, HelpText::KeyOptions}, {PAD, HelpText::PadOptions},
                    {SETTINGS, HelpText::Settings}, {RECORDINGS, HelpText::Recordings}, {OTHER, HelpText::Other}};
    for (const auto& section : sections)
        if (heading == section.heading) return section.section;
    return HelpText::Other;
}

}  // namespace

// In the order of --help; the options screen's rows have their places.
const OptionRow OPTION_TABLE[] = {
    {displayOption(DisplayMode::Desktop), A::None, nullptr, DISPLAY,
     "full screen at the desktop's resolution, the picture scaled to\n"
     "fit with black bars (the default)",
     "display", askDisplay<DisplayMode::Desktop>, nullptr,
     choice({"Pantalla", "Display"}, 0, NOT_IN_BROWSER, readDisplay, writeDisplay, DISPLAY_WORDS, DISPLAY_COUNT,
            displayChoiceWaits, offerDisplay)},
    {displayOption(DisplayMode::Window), A::None, nullptr, DISPLAY,
     "an 800 x 600 resizable window, the picture scaled to fit", "display", askDisplay<DisplayMode::Window>, nullptr,
     NOT_SHOWN},
    {displayOption(DisplayMode::ModeSwitch), A::None, nullptr, DISPLAY,
     "switch the display to 800 x 600, full screen; exits\n"
     "with status 1 where the display refuses that mode",
     "display", askDisplay<DisplayMode::ModeSwitch>, nullptr, NOT_SHOWN},
    {"window-size", A::Required, "WxH", DISPLAY, "the window's size in --window (default 800x600)",
     "window-size", [](const char* v, Options& o) { return readWindowSize(v, o.windowWidth, o.windowHeight); },
     "WIDTHxHEIGHT, each from 200 to 16384", NOT_SHOWN},
    {"scaling", A::Required, "MODE", DISPLAY,
     "how the picture is scaled: smooth (filtered, the default),\n"
     "sharp (each pixel the nearest one's) or integer (the largest\n"
     "whole multiple of 800 x 600 that fits, black around it)",
     "scaling", [](const char* v, Options& o) { return readScaling(v, o.scaling); }, "smooth, sharp or integer",
     choice({"Escalado", "Scaling"}, 8, EVERYWHERE, readScalingRow, writeScalingRow, SCALING_WORDS, SCALING_COUNT,
            nullptr, nullptr)},
    {"vsync", A::Optional, nullptr, DISPLAY,
     "wait for the display's refresh at each frame (default on)\n"
     "Alt+Enter or F11 toggles between window and full screen.",
     "vsync", [](const char* v, Options& o) { return readSwitch(v, o.vsync); }, ON_OR_OFF,
     onOff({"Sincronia vertical", "Vertical sync"}, 7, NOT_IN_BROWSER, readField<&Options::vsync>, writeVsync)},
    {"skip-intro", A::Optional, nullptr, PLAY, "start at the READY banner instead of the 22-second intro",
     "skip-intro", [](const char* v, Options& o) { return readSwitch(v, o.skipIntro); }, ON_OR_OFF,
     onOff<&Options::skipIntro>({"Saltar la intro", "Skip the intro"}, 3, EVERYWHERE)},
    {"pause-on-focus-loss", A::Optional, nullptr, PLAY, "pause when the window loses the focus (P or Pause resumes)",
     "pause-on-focus-loss", [](const char* v, Options& o) { return readSwitch(v, o.pauseOnFocusLoss); }, ON_OR_OFF,
     onOff<&Options::pauseOnFocusLoss>({"Pausa al perder foco", "Pause on focus loss"}, 4, EVERYWHERE)},
    {"level-display", A::Optional, nullptr, PLAY, "the level's number in a corner, and a mark when one is cleared",
     "level-display", [](const char* v, Options& o) { return readSwitch(v, o.levelDisplay); }, ON_OR_OFF,
     onOff<&Options::levelDisplay>({"Nivel en pantalla", "Level on screen"}, 5, EVERYWHERE)},
    {"dim-pause", A::Optional, nullptr, PLAY,
     "dim the paused picture, PAUSA below the middle (default on;\n"
     "=off: the picture as it is, PAUSA at the middle)",
     "dim-pause", [](const char* v, Options& o) { return readSwitch(v, o.dimPause); }, ON_OR_OFF,
     onOff<&Options::dimPause>({"Pausa oscura", "Dim the pause"}, 6, EVERYWHERE)},
    {"mute", A::Optional, nullptr, SOUND, "start with the sound off (M toggles it while playing)",
     "mute", [](const char* v, Options& o) { return readSwitch(v, o.mute); }, ON_OR_OFF,
     onOff({"Sonido", "Sound"}, 2, EVERYWHERE, readMute, writeMute, true)},
    {"volume", A::Required, "N", SOUND, "sound volume from 0 to 100 (default 100)",
     "volume", [](const char* v, Options& o) { return readVolume(v, o.volume); }, "a whole number from 0 to 100",
     steps({"Volumen", "Volume"}, 1, EVERYWHERE, readVolume, writeVolume, VOLUME_STEP, 0, 100)},
    keyRow<ACTION_LEFT>("key-left", "move left (default Left)", {"Tecla izquierda", "Left key"}),
    keyRow<ACTION_RIGHT>("key-right", "move right (default Right)", {"Tecla derecha", "Right key"}),
    keyRow<ACTION_BOOST>("key-boost", "boost, held with an arrow (default A)", {"Tecla impulso", "Boost key"}),
    keyRow<ACTION_FIRE>("key-fire", "fire (default Space)", {"Tecla disparo", "Fire key"}),
    keyRow<ACTION_PAUSE>("key-pause", "pause (default P; Pause pauses too)", {"Tecla pausa", "Pause key"}),
    keyRow<ACTION_MUTE>("key-mute", "sound off and on (default M)", {"Tecla sonido", "Sound key"}),
    keyRow<ACTION_CONTINUE>("key-continue", "play on after game over (default V)", {"Tecla seguir", "Play on key"}),
    keyRow<ACTION_OPTIONS>("key-options", "open the options screen (default F1, which\nalways opens it too)", {"Tecla opciones", "Options key"}),
    {"default-keys", A::None, nullptr, KEYS, "play with the default keys and buttons, whatever the\nsettings file keeps", nullptr,
     [](const char*, Options& o) { o.keyMap = defaultKeyMap(); o.padMap = defaultPadMap(); return true; }, nullptr,
     command({"Todo por defecto", "All to defaults"}, KEYS_PLACE + 2 * KEY_ACTION_COUNT, writeDefaultKeys)},
    padRow<ACTION_LEFT>("pad-left", "move left (default left: the d-pad's and the stick's)", {"Boton izquierda", "Left button"}),
    padRow<ACTION_RIGHT>("pad-right", "move right (default right)", {"Boton derecha", "Right button"}),
    padRow<ACTION_BOOST>("pad-boost", "boost (default west+left-shoulder+right-shoulder)", {"Boton impulso", "Boost button"}),
    padRow<ACTION_FIRE>("pad-fire", "fire (default south)", {"Boton disparo", "Fire button"}),
    padRow<ACTION_PAUSE>("pad-pause", "pause (default start)", {"Boton pausa", "Pause button"}),
    padRow<ACTION_MUTE>("pad-mute", "sound off and on (default none)", {"Boton sonido", "Sound button"}),
    padRow<ACTION_CONTINUE>("pad-continue", "play on after game over (default back)", {"Boton seguir", "Play on button"}),
    padRow<ACTION_OPTIONS>("pad-options", "open the options screen (default north)", {"Boton opciones", "Options button"}),
    {"no-config", A::None, nullptr, SETTINGS, "neither read nor write the settings file",
     nullptr, [](const char*, Options& o) { o.noConfig = true; return true; }, nullptr, NOT_SHOWN},
    {"record", A::Optional, "FILE", RECORDINGS,
     "write every game update (time step and keys) to FILE; alone, to\n"
     "a new file named by the date and time in",
     nullptr, [](const char* v, Options& o) { return readRecordPath(v, o); }, nullptr, NOT_SHOWN,
     &PLATFORM_FACTS.recordingsFolder},
    {"play", A::Required, "FILE", RECORDINGS,
     "play the updates of a recording instead of the keyboard; exits 0\n"
     "at its end",
     nullptr, [](const char* v, Options& o) { return readPath(v, o.playPath); }, nullptr, NOT_SHOWN},
    {"fast", A::None, nullptr, RECORDINGS, "with --play: as fast as frames can be drawn, not in real time",
     nullptr, [](const char*, Options& o) { o.fast = true; return true; }, nullptr, NOT_SHOWN},
    {"dump-world", A::Required, "FILE", RECORDINGS, "at exit, write the world to FILE as one JSON line",
     nullptr, [](const char* v, Options& o) { return readPath(v, o.dumpWorldPath); }, nullptr, NOT_SHOWN},
    // Not a choice but what the game remembers: the options screen has been opened once, so
    // the hint naming F1 is no longer shown. Kept in the settings file; left out of --help.
    {"options-seen", A::Optional, nullptr, OTHER, nullptr,
     "options-seen", [](const char* v, Options& o) { return readSwitch(v, o.optionsSeen); }, ON_OR_OFF, NOT_SHOWN},
    // The browser's touch buttons, their size and the side the moving ones are on: the page's
    // start screen keeps them with the other settings and reads them itself; the game only
    // knows them, so that the file and the page's address may hold them. Left out of --help.
    {"touch-size", A::Required, "SIZE", OTHER, nullptr,
     "touch-size", [](const char* v, Options&) { return oneOf(v, {"small", "medium", "large"}); },
     "small, medium or large", NOT_SHOWN},
    {"touch-hand", A::Required, "HAND", OTHER, nullptr,
     "touch-hand", [](const char* v, Options&) { return oneOf(v, {"right", "left"}); }, "right or left", NOT_SHOWN},
    // Not in --help, which stays as it was where no language is asked for; on the screen.
    {"language", A::Required, "LANG", OTHER, nullptr,
     "language", [](const char* v, Options& o) { return readLanguage(v, o.language); }, "es or en",
     choice({"Idioma", "Language"}, 9, EVERYWHERE, readLanguageRow, writeLanguageRow, LANGUAGE_WORDS, LANGUAGE_COUNT,
            languageWaits, nullptr)},
    {"help", A::None, nullptr, OTHER, "show this help and exit", nullptr, nullptr, nullptr, NOT_SHOWN},
    {"version", A::None, nullptr, OTHER, "show the version and exit", nullptr, nullptr, nullptr, NOT_SHOWN},
};
// The header declares the table without a size, so other files need this count to walk it.
// longOptions also derives each getopt code from a row's index below it.
const int OPTION_COUNT = static_cast<int>(sizeof OPTION_TABLE / sizeof OPTION_TABLE[0]);

// Only the full name matches, not the shortened forms getopt_long accepts. The pointer leads into
// the static table, so it stays valid for the whole run.
const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& row : OPTION_TABLE)
        if (name == row.name) return &row;
    return nullptr;
}

std::vector<std::string> settingsKeys() {
    std::vector<std::string> keys;
    for (const OptionRow& row : OPTION_TABLE) {
        // This must come before the comparisons below, since comparing a std::string with a null
        // pointer is undefined.
        if (row.settingsKey == nullptr) continue;
        bool known = false;
        // The three display rows share one key, so "display" is added for the first and skipped
        // for the other two.
        for (const std::string& key : keys) known = known || key == row.settingsKey;
        if (!known) keys.emplace_back(row.settingsKey);
    }
    return keys;
}

namespace {

bool isKeysRow(const OptionRow& row) {
    const ScreenKind kind = row.screen.kind;
    return kind == ScreenKind::Key || kind == ScreenKind::Pad || kind == ScreenKind::Command;
}

}  // namespace

std::vector<const OptionRow*> optionsScreenRows(bool browser, bool keys) {
    std::vector<const OptionRow*> rows;
    for (const OptionRow& row : OPTION_TABLE)
        if (row.screen.label.es != nullptr && (row.screen.inBrowser || !browser) && isKeysRow(row) == keys)
            rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const OptionRow* a, const OptionRow* b) { return a->screen.place < b->screen.place; });
    return rows;
}

// Each option on its own line, its text from the 24th column on (later when its name is
// longer), under the heading of its section.
std::string usageText() {
    std::string text = helpText(HelpText::Head);
    const char* heading = nullptr;
    for (const OptionRow& row : OPTION_TABLE) {
        if (row.help == nullptr) continue;  // kept by the game, not chosen by the player
        if (heading == nullptr || std::strcmp(heading, row.heading) != 0) {
            heading = row.heading;
            text += std::string(helpText(sectionOf(heading))) + "\n";
        }
        std::string shown = std::string("  --") + row.name;
        if (row.valueName != nullptr) shown += std::string("=") + row.valueName;
        shown.resize(std::max<size_t>(shown.size() + 2, 23), ' ');
        text += shown;
        const char* help = optionHelp(row.name, row.help);
        for (const char* line = help; *line != '\0';) {
            const char* end = std::strchr(line, '\n');
            if (end == nullptr) end = line + std::strlen(line);
            if (line != help) text += std::string(23, ' ');
            text.append(line, end);
            text += "\n";
            line = *end == '\n' ? end + 1 : end;
        }
        if (row.helpPlatformLine != nullptr) text += std::string(23, ' ') + *row.helpPlatformLine + "\n";
    }
    return text + helpText(HelpText::TailBeforeManual) + PLATFORM_FACTS.manualName +
           helpText(HelpText::TailAfterManual) + PLATFORM_FACTS.manualBeforeInstall + helpText(HelpText::Keys);
}

const char* displayWord(DisplayMode mode) { return displayOption(mode); }

DisplayMode displayShownAs(bool fullscreen) {
    if (!fullscreen) return DisplayMode::Window;
    return g_options.display == DisplayMode::ModeSwitch ? DisplayMode::ModeSwitch : DisplayMode::Desktop;
}
