// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/language.h"

#include <cstdlib>
#include <cstring>

#include "platform/message_box.h"
#include "platform/platform_facts.h"

// Decides the language of each kind of text, then hands the texts out. The setting and the locale
// are each reduced to Spanish, English or None; languagesFor turns the pair into three languages,
// and chooseLanguages stores them in g_languages. The lookups read that object at each call, so
// chooseLanguages has to run before the first text that should follow the player; until then the
// defaults hold. Shell and help texts are found by their enum's position, option helps and value
// rules by comparing strings, with the caller's English as the fallback.
Languages g_languages;

// Compares just the first two letters, in lower case, so es_ES.UTF-8 and es-MX both give Spanish.
// Null and empty values are passed over alike.
LanguageAsked localeLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        if (std::strncmp(value, "es", 2) == 0) return LanguageAsked::Spanish;
        if (std::strncmp(value, "en", 2) == 0) return LanguageAsked::English;
        // A value that is set but is neither language ends the search: with LC_ALL=C and
        // LANG=es_ES the answer is None, not Spanish.
        return LanguageAsked::None;
    }
    // Reached when all three are null or empty.
    return LanguageAsked::None;
}

// The interface language counts only when the three variables are all unset or empty. With
// LANG=fr_FR and a Spanish interface the result is None, because LANG was set and had its say.
LanguageAsked systemLanguage(const char* lcAll, const char* lcMessages, const char* lang, const char* userInterface) {
    // This loop only asks whether some variable is set; which one decides is left to
    // localeLanguage, so the order of precedence is kept in one place.
    for (const char* value : {lcAll, lcMessages, lang})
        if (value != nullptr && *value != '\0') return localeLanguage(lcAll, lcMessages, lang);
    // Passed in the last slot so that the interface's name goes through the same prefix test; a
    // null one gives None.
    return localeLanguage(nullptr, nullptr, userInterface);
}

// Gathers the inputs and leaves the decision to systemLanguage, which takes them as arguments and
// so can be called with values of one's own.
LanguageAsked systemLocaleLanguage() {
    // The platform's function pointer is itself optional, so it is tested before the call.
    const char* userInterface =
        PLATFORM_FACTS.userInterfaceLanguage != nullptr ? PLATFORM_FACTS.userInterfaceLanguage() : nullptr;
    // getenv gives null for a variable that is not set, which systemLanguage treats like an empty
    // one.
    return systemLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"), userInterface);
}

// Starts from the defaults (game and around Spanish, console English) and changes only what the
// request contradicts. No setting with an English locale gives an English options screen and
// console but a Spanish game; a Spanish setting with an English locale gives Spanish throughout;
// None for both leaves the defaults.
Languages languagesFor(LanguageAsked setting, LanguageAsked locale) {
    Languages languages;
    // The setting replaces the locale entirely when there is one; the two are not mixed.
    const LanguageAsked asked = setting != LanguageAsked::None ? setting : locale;
    // The screen's two languages are Spanish already, so only the console has to move.
    if (asked == LanguageAsked::Spanish) languages.console = Language::Spanish;
    // The mirror case: the console is English already. The game's language is left alone here,
    // since asked may have come from the locale.
    if (asked == LanguageAsked::English) languages.around = Language::English;
    // The game's own texts change only when the player asks for English.
    if (setting == LanguageAsked::English) languages.game = Language::English;
    return languages;
}

// The one place in this file that writes the languages. The picture and the message boxes hold
// their own settings, so assigning g_languages directly would leave them in the old language.
void chooseLanguages(LanguageAsked setting, LanguageAsked locale) {
    g_languages = languagesFor(setting, locale);
    g_pictureLanguages.game = g_languages.game;
    g_pictureLanguages.around = g_languages.around;
    // The boxes follow the game's language, not the one around it: an English locale alone leaves
    // them in Spanish.
    speakBoxesInEnglish(g_languages.game == Language::English);
}

namespace {

// Where a text appears, which picks the member of g_languages it follows: around for Screen,
// console for Console.
enum class Place { Screen, Console };

// One text in both languages. Many are printf formats whose arguments the caller passes without
// knowing the language, so both wordings must have the same conversions in the same order:
// SettingsBadLine takes %s, %zu and %s in each.
struct ShellRow {
    // Names the row for the reader; shellText goes by position, so rows must stand in the order of
    // the enum.
    ShellText id;
    Place place;
    Words words;
};

// The game's font has no accented letters: what the screen shows keeps to plain ASCII; the
// standard streams take UTF-8.
constexpr ShellRow SHELL_TEXTS[] = {
    {ShellText::SwitchOn, Place::Screen, {"si", "yes"}},
    {ShellText::SwitchOff, Place::Screen, {"no", "no"}},
    {ShellText::AtRestart, Place::Screen, {" (al reiniciar)", " (on restart)"}},
    {ShellText::PressAKey, Place::Screen, {"pulsa una tecla", "press a key"}},
    {ShellText::PressAButton, Place::Screen, {"pulsa un boton", "press a button"}},
    {ShellText::EnterKey, Place::Screen, {"Intro", "Enter"}},
    {ShellText::SettingsNotWritten, Place::Console,
     {"trovenza: la configuración %s no se ha escrito: %s\n", "trovenza: settings %s not written: %s\n"}},
    {ShellText::SettingsNotRead, Place::Console,
     {"trovenza: la configuración %s no se ha leído: %s; valen los valores por defecto\n",
      "trovenza: settings %s not read: %s; the defaults apply\n"}},
    {ShellText::SettingsBadLine, Place::Console, {"trovenza: %s:%zu: %s; línea omitida\n", "trovenza: %s:%zu: %s; line ignored\n"}},
    {ShellText::TryHelp, Place::Console,
     {"Pruebe 'trovenza --help' para más información.\n", "Try 'trovenza --help' for more information.\n"}},
    {ShellText::NoDataFolder, Place::Console,
     {"trovenza: ninguna carpeta tiene Zelvorantes/, Mascaras/ y Niveles/; buscado en",
      "trovenza: no folder holds Zelvorantes/, Mascaras/ and Niveles/; searched"}},
    {ShellText::HoldsNoPictures, Place::Console,
     {" (su Zelvorantes/ o Mascaras/ no tiene imágenes)", " (its Zelvorantes/ or Mascaras/ holds no pictures)"}},
    {ShellText::ScreenshotSaved, Place::Console,
     {"trovenza: captura guardada como \"%s\"\n", "trovenza: screenshot saved as \"%s\"\n"}},
    {ShellText::ScreenshotNotSaved, Place::Console,
     {"trovenza: no se pudo guardar la captura: %s\n", "trovenza: the screenshot could not be saved: %s\n"}},
    {ShellText::CannotMakeRecording, Place::Console,
     {"trovenza: no se puede hacer una grabación en \"%s\": %s\n", "trovenza: cannot make a recording in \"%s\": %s\n"}},
    {ShellText::RecordingTo, Place::Console, {"trovenza: grabando en \"%s\"\n", "trovenza: recording to \"%s\"\n"}},
    {ShellText::CannotWriteRecording, Place::Console,
     {"trovenza: no se puede escribir la grabación \"%s\": %s\n", "trovenza: cannot write the recording \"%s\": %s\n"}},
    {ShellText::CannotWriteWorld, Place::Console,
     {"trovenza: no se puede escribir el mundo \"%s\": %s\n", "trovenza: cannot write the world \"%s\": %s\n"}},
    {ShellText::ModeSwitchMissing, Place::Screen,
     {"Esta pantalla no tiene el modo de 800 x 600: el juego se abre a pantalla completa, "
      "escalado. Con F1 se puede elegir otra pantalla.",
      "This display has no 800 x 600 mode: the game opens in full screen, scaled. F1 lets you "
      "choose another display."}},
    {ShellText::CannotPlayHere, Place::Console,
     {"trovenza: no se puede reproducir \"%s\": aquí solo se reproducen las grabaciones que vienen con el "
      "juego (%s/NOMBRE)\n",
      "trovenza: cannot play \"%s\": only the recordings that come with the game can be played here (%s/NAME)\n"}},
    {ShellText::CannotReadRecording, Place::Console,
     {"trovenza: no se puede leer la grabación \"%s\": %s\n", "trovenza: cannot read the recording \"%s\": %s\n"}},
    {ShellText::ChangedWhilePlayed, Place::Console,
     {"trovenza: %s cambió mientras se reproducía: %s\n", "trovenza: %s changed while it was played: %s\n"}},
    {ShellText::UnknownOption, Place::Console, {"opción desconocida '%s'", "unknown option '%s'"}},
    {ShellText::NeedsValue, Place::Console, {"la opción '%s' necesita un valor", "option '%s' needs a value"}},
    {ShellText::TakesNoValue, Place::Console, {"la opción '%s' no admite valor", "option '%s' takes no value"}},
    {ShellText::UnexpectedArgument, Place::Console, {"argumento inesperado '%s'", "unexpected argument '%s'"}},
    {ShellText::ValueAfterEquals, Place::Console, {" (su valor se da como %s=%s)", " (its value is given as %s=%s)"}},
    {ShellText::OnOrOff, Place::Console, {"on u =off", "on or =off"}},
    {ShellText::NeedsFileName, Place::Console,
     {"la opción '--%s' necesita un nombre de archivo", "option '--%s' needs a file name"}},
    {ShellText::BadOptionValue, Place::Console, {"valor incorrecto para --%s: '%s' (%s)", "bad value for --%s: '%s' (%s)"}},
    {ShellText::SameFile, Place::Console,
     {"las opciones '%s' y '%s' nombran el mismo archivo '%s'", "options '%s' and '%s' name the same file '%s'"}},
    {ShellText::FastNeedsPlay, Place::Console,
     {"la opción '--fast' marca el ritmo de una grabación: necesita --play=FILE",
      "option '--fast' paces a recording: it needs --play=FILE"}},
    {ShellText::NotASettingsLine, Place::Console, {"no es una línea 'clave = valor'", "not a 'key = value' line"}},
    {ShellText::UnknownSetting, Place::Console, {"ajuste desconocido '%s'", "unknown setting '%s'"}},
    {ShellText::BadSettingValue, Place::Console, {"valor incorrecto para %s: '%s' (%s)", "bad value for %s: '%s' (%s)"}},
    {ShellText::LastOfList, Place::Console, {" o ", " or "}},
};
constexpr int SHELL_TEXT_COUNT = static_cast<int>(ShellText::Count);
// Stops the build when a text is added to the enum without a row, or the reverse. It compares
// counts, so the order remains the editor's to keep.
static_assert(sizeof SHELL_TEXTS / sizeof SHELL_TEXTS[0] == SHELL_TEXT_COUNT, "a row for every text");

// Indexed by HelpText, so these too stand in the enum's order. The text that ends in an open
// bracket and the one that begins by closing it are two halves of a sentence: the caller prints
// the settings file's place between them, and both languages must break at that point.
constexpr Words HELP_TEXTS[] = {
    {"Uso: trovenza [OPCIÓN]...\n"
     "Un pequeño matamarcianos: un pingüino contra una formación de alienígenas en marcha.\n"
     "\n",
     "Usage: trovenza [OPTION]...\n"
     "A small arcade shooter: a penguin against a marching formation of aliens.\n"
     "\n"},
    {"Pantalla (vale la última que se da):", "Display (the last one given counts):"},
    {"Juego:", "Play:"},
    {"Sonido:", "Sound:"},
    {"Configuración:", "Settings:"},
    {"Grabaciones:", "Recordings:"},
    {"Otras:", "Other:"},
    {"\n"
     "--skip-intro, --pause-on-focus-loss, --level-display, --mute y --vsync también admiten\n"
     "=on u =off.\n"
     "Las opciones también pueden darse en la variable de entorno TROVENZA_OPTIONS y guardarse\n"
     "en el archivo de configuración (vea ",
     "\n"
     "--skip-intro, --pause-on-focus-loss, --level-display, --mute and --vsync also take\n"
     "=on or =off.\n"
     "Options may also be given in the environment variable TROVENZA_OPTIONS, and kept in the\n"
     "settings file (see "},
    {"); la línea de órdenes gana a ambos, la variable al\n"
     "archivo. Estado de salida: 0 cuando el jugador sale, 1 cuando la ventana o su pantalla no\n"
     "se pudieron preparar (o no se pudo escribir la grabación o el mundo), 2 por una opción\n"
     "mala o una grabación que no se puede reproducir. Los archivos se escriben junto a su\n"
     "nombre y se renombran en su sitio: una ejecución que falla no reemplaza ninguno.\n",
     "); the command line wins over both, the variable over the\n"
     "file. Exit status: 0 when the player quits, 1 when the window or its display could not\n"
     "be set up (or the recording or the world could not be written), 2 for a bad option or a\n"
     "recording that cannot be played. Files are written beside their names and renamed into\n"
     "place: a run that fails replaces none.\n"},
    {"Teclas: las flechas mueven, A da impulso, Espacio dispara, 1-9 saltan a un nivel, V sigue\n"
     "tras el fin, P pausa, M silencia, F1 abre las opciones, F12 guarda una captura, Escape\n"
     "sale acabada la intro. También se juega con mando: cruceta o palanca izquierda mueven, A\n"
     "dispara, X o un botón superior da impulso, Start pausa, Back sigue, Y abre las opciones.\n",
     "Keys: arrows move, A boosts, Space fires, 1-9 jump to a level, V plays on after game\n"
     "over, P pauses, M mutes, F1 opens the options screen, F12 saves a screenshot, Escape\n"
     "quits once the intro is over. A gamepad plays too: D-pad or left stick to move, A\n"
     "fires, X or a shoulder boosts, Start pauses, Back plays on, Y opens the options screen.\n"},
    {"Las teclas del jugador (KEY: A, Space, LeftCtrl, Up, F2, Num0, ...):",
     "The player's keys (KEY: A, Space, LeftCtrl, Up, F2, Num0, ...):"},
    {"Los botones del mando, por su sitio (BUTTON: south, east, west, north, back,\n"
     "start, left, right, left-shoulder o right-shoulder; + une varios):",
     "The pad's buttons, by their places (BUTTON: south, east, west, north, back,\n"
     "start, left, right, left-shoulder or right-shoulder; + joins several):"},
};
static_assert(sizeof HELP_TEXTS / sizeof HELP_TEXTS[0] == static_cast<int>(HelpText::Count), "a text for each");

// Each option's help in Spanish, by its name; an option missing here shows its row's English.
struct SpanishHelp {
    // The option's name without its leading dashes, the key that optionHelp compares in full.
    const char* name;
    // May hold line breaks, placed by hand to fit the help's column.
    const char* help;
};
// Searched by name, so the order of rows is free. A renamed option must be renamed here as well,
// or its help turns English in a Spanish listing.
constexpr SpanishHelp SPANISH_HELP[] = {
    {"fullscreen",
     "pantalla completa a la resolución del escritorio, la imagen\n"
     "escalada con bandas negras (por defecto)"},
    {"window", "una ventana de 800 x 600 redimensionable, la imagen escalada"},
    {"mode-switch",
     "pone la pantalla a 800 x 600, completa; sale con estado 1\n"
     "donde la pantalla no admite ese modo"},
    {"window-size", "el tamaño de la ventana con --window (800x600 por defecto)"},
    {"scaling",
     "cómo se escala la imagen: smooth (filtrada, por defecto),\n"
     "sharp (cada píxel el del más cercano) o integer (el mayor\n"
     "múltiplo entero de 800 x 600 que cabe, negro alrededor)"},
    {"vsync",
     "espera el refresco de la pantalla en cada imagen (por defecto on)\n"
     "Alt+Intro o F11 cambia entre ventana y pantalla completa."},
    {"skip-intro", "empieza en el cartel READY en vez de la intro de 22 segundos"},
    {"pause-on-focus-loss", "pausa cuando la ventana pierde el foco (P o Pausa sigue)"},
    {"level-display", "el número del nivel en una esquina, y una marca al superarlo"},
    {"dim-pause",
     "oscurece la imagen en pausa, PAUSA bajo el centro (por defecto on;\n"
     "=off: la imagen tal cual, PAUSA en el centro)"},
    {"mute", "empieza sin sonido (M lo cambia mientras se juega)"},
    {"volume", "volumen del sonido de 0 a 100 (100 por defecto)"},
    {"key-left", "mover a la izquierda (Left por defecto)"},
    {"key-right", "mover a la derecha (Right por defecto)"},
    {"key-boost", "impulso, con una flecha (A por defecto)"},
    {"key-fire", "disparar (Space por defecto)"},
    {"key-pause", "pausa (P por defecto; la tecla Pausa también)"},
    {"key-mute", "quitar y poner el sonido (M por defecto)"},
    {"key-continue", "seguir tras el fin (V por defecto)"},
    {"key-options", "abrir las opciones (F1 por defecto, que\nsiempre las abre también)"},
    {"default-keys", "juega con las teclas y los botones por defecto,\nguarde lo que guarde la configuración"},
    {"pad-left", "ir a la izquierda (left por defecto: cruceta y palanca)"},
    {"pad-right", "mover a la derecha (right por defecto)"},
    {"pad-boost", "impulso (west+left-shoulder+right-shoulder por defecto)"},
    {"pad-fire", "disparar (south por defecto)"},
    {"pad-pause", "pausa (start por defecto)"},
    {"pad-mute", "quitar y poner el sonido (ninguno por defecto)"},
    {"pad-continue", "seguir tras el fin (back por defecto)"},
    {"pad-options", "abrir las opciones (north por defecto)"},
    {"no-config", "ni lee ni escribe el archivo de configuración"},
    {"record",
     "escribe cada paso del juego (tiempo y teclas) en FILE; sola, en\n"
     "un archivo nuevo con la fecha y la hora en"},
    {"play",
     "reproduce los pasos de una grabación en vez del teclado; sale con 0\n"
     "al acabar"},
    {"fast", "con --play: tan rápido como se dibuja, no en tiempo real"},
    {"dump-world", "al salir, escribe el mundo en FILE como una línea JSON"},
    {"help", "muestra esta ayuda y sale"},
    {"version", "muestra la versión y sale"},
};

// The rules of OPTION_TABLE's values, in Spanish.
constexpr Words VALUE_RULES[] = {
    {"on u off", "on or off"},
    {"un número entero de 0 a 100", "a whole number from 0 to 100"},
    {"ANCHOxALTO, cada uno de 200 a 16384", "WIDTHxHEIGHT, each from 200 to 16384"},
    {"smooth, sharp o integer", "smooth, sharp or integer"},
    {"es o en", "es or en"},
    {"el nombre de una tecla, como Space, LeftCtrl, A, Left o F2; no Escape ni F1",
     "a key's name, such as Space, LeftCtrl, A, Left or F2; not Escape or F1"},
    {"south, east, west, north, left-shoulder, right-shoulder, back, start, left o right, o varios unidos por +",
     "south, east, west, north, left-shoulder, right-shoulder, back, start, left or right, or several joined by +"},
};

// Reads g_languages at the call, so the same row can change language after chooseLanguages.
Language placeLanguage(Place place) { return place == Place::Screen ? g_languages.around : g_languages.console; }

}  // namespace

// Returns the wording as stored, with its conversions unfilled: the caller gives it to printf with
// matching arguments, or uses said for texts that have only %s.
const char* shellText(ShellText id) {
    const int at = static_cast<int>(id);
    // Guards the table against values outside it; Count itself falls here and gives an empty text.
    if (at < 0 || at >= SHELL_TEXT_COUNT) return "";
    return inLanguage(SHELL_TEXTS[at].words, placeLanguage(SHELL_TEXTS[at].place));
}

// Goes once through the template from left to right. BadSettingValue in English with volume, 200
// and a rule gives "bad value for volume: '200' (rule)". Values are appended without being
// scanned, so a %s typed by the player stays as typed. Values left over at the end are ignored.
std::string said(ShellText id, std::initializer_list<std::string> values) {
    const std::string text = shellText(id);
    std::string out;
    auto value = values.begin();
    for (size_t at = 0; at < text.size(); ++at) {
        // Only %s is replaced; another conversion such as %zu would be copied as it stands. At the
        // last character compare sees a single one, so a lone % at the end is copied too.
        if (text.compare(at, 2, "%s") == 0) {
            if (value != values.end()) out += *value++;
            // Steps onto the s; the loop's own step then passes it.
            ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

// The English rule serves as the key, so its wording in VALUE_RULES must equal the option table's
// to the letter. A rule changed on one side only is shown in English.
const char* valueRuleWords(const char* rule) {
    // The null test comes first, as strcmp below must not be given one; null goes back to the
    // caller unchanged.
    if (rule == nullptr || g_languages.console != Language::Spanish) return rule;
    for (const Words& words : VALUE_RULES)
        if (std::strcmp(words.en, rule) == 0) return words.es;
    return rule;
}

// Same lookup as shellText, but always in the console's language, since help is printed there.
const char* helpText(HelpText id) {
    const int at = static_cast<int>(id);
    if (at < 0 || at >= static_cast<int>(HelpText::Count)) return "";
    return inLanguage(HELP_TEXTS[at], g_languages.console);
}

// Returns the caller's own pointer when the console is not Spanish or the name has no row, so an
// option without a translation still shows its help.
const char* optionHelp(const char* name, const char* english) {
    if (g_languages.console != Language::Spanish) return english;
    for (const SpanishHelp& row : SPANISH_HELP)
        if (std::strcmp(row.name, name) == 0) return row.help;
    return english;
}
