// SPDX-License-Identifier: GPL-3.0-or-later
// The player's language: the locale's and the setting's choice, and what each gives the
// screen, the standard streams and the game's own texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fresh_start.h"
#include "platform/message_box.h"
#include "render/words.h"
#include "scene_recorder.h"
#include "shell/language.h"
#include "shell/option_table.h"
#include "shell/options.h"
#include "shell/options_screen.h"

namespace {

class PlayerLanguage : public ::testing::Test {
protected:
    void SetUp() override { resetToFreshStart(); }
    void TearDown() override { resetToFreshStart(); }
};

LanguageAsked none = LanguageAsked::None;
LanguageAsked es = LanguageAsked::Spanish;
LanguageAsked en = LanguageAsked::English;

std::vector<std::string> screenLines() {
    g_optionsScreen.open = true;
    drawOptionsScreenIfOpen();
    g_optionsScreen.open = false;
    return scene.optionsScreenLines;
}

}  // namespace

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides, as the C library
// reads them; only es* and en* name a language.
TEST_F(PlayerLanguage, TheLocaleThatCountsNamesIt) {
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LanguageAsked asked;
    } cases[] = {
        {nullptr, nullptr, nullptr, none},
        {nullptr, nullptr, "C", none},
        {nullptr, nullptr, "C.UTF-8", none},
        {nullptr, nullptr, "POSIX", none},
        {nullptr, nullptr, "fr_FR.UTF-8", none},
        {nullptr, nullptr, "es_ES.UTF-8", es},
        {nullptr, nullptr, "es", es},
        {nullptr, nullptr, "es_MX", es},
        {nullptr, nullptr, "en_US.UTF-8", en},
        {nullptr, nullptr, "en_GB", en},
        {nullptr, "en_US.UTF-8", "es_ES.UTF-8", en},
        {"es_ES.UTF-8", "en_US.UTF-8", "en_US.UTF-8", es},
        {"C", "en_US.UTF-8", "es_ES.UTF-8", none},  // LC_ALL=C rules over the others
        {"", "", "en_US.UTF-8", en},                // set but empty: the next counts
        {"", "es_AR", nullptr, es},
        {nullptr, nullptr, "eo", none},             // Esperanto is neither
        {nullptr, nullptr, "EN_US", none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localeLanguage(c.lcAll, c.lcMessages, c.lang), c.asked)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

// The user's interface language (Windows tells it; the other platforms tell none) counts only
// where no locale variable is set: one that is set, C included, keeps its say.
TEST_F(PlayerLanguage, TheUsersLanguageWhereNoLocaleIsSet) {
    const struct {
        const char* lcAll;
        const char* lang;
        const char* userInterface;
        LanguageAsked asked;
    } cases[] = {
        {nullptr, nullptr, "es", es},
        {nullptr, nullptr, "en", en},
        {"", "", "es", es},  // set but empty is as unset
        {nullptr, nullptr, "fr", none},
        {nullptr, nullptr, "", none},
        {nullptr, nullptr, nullptr, none},  // a platform with none to tell: as the game always was
        {nullptr, "C", "es", none},
        {nullptr, "en_US.UTF-8", "es", en},
        {"es_ES.UTF-8", nullptr, "en", es},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(systemLanguage(c.lcAll, nullptr, c.lang, c.userInterface), c.asked)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-") << " "
            << (c.userInterface ? c.userInterface : "-");
    }
}

// The screen follows the setting, else the locale; the streams too, English where neither
// asks; the game's own texts only the setting's English.
TEST_F(PlayerLanguage, EachPlaceItsLanguage) {
    using L = ::Language;
    const struct {
        LanguageAsked setting, locale;
        L game, around, console;
    } cases[] = {
        {none, none, L::Spanish, L::Spanish, L::English},  // as the game always was
        {none, es, L::Spanish, L::Spanish, L::Spanish},
        {none, en, L::Spanish, L::English, L::English},
        {es, none, L::Spanish, L::Spanish, L::Spanish},
        {es, en, L::Spanish, L::Spanish, L::Spanish},
        {en, none, L::English, L::English, L::English},
        {en, es, L::English, L::English, L::English},
    };
    for (const auto& c : cases) {
        const Languages languages = languagesFor(c.setting, c.locale);
        EXPECT_EQ(languages.game, c.game) << static_cast<int>(c.setting) << " " << static_cast<int>(c.locale);
        EXPECT_EQ(languages.around, c.around) << static_cast<int>(c.setting) << " " << static_cast<int>(c.locale);
        EXPECT_EQ(languages.console, c.console) << static_cast<int>(c.setting) << " " << static_cast<int>(c.locale);
        chooseLanguages(c.setting, c.locale);
        EXPECT_EQ(g_pictureLanguages.game, c.game);
        EXPECT_EQ(g_pictureLanguages.around, c.around);
    }
}

// --help as it always was where no language is asked for or English is; in Spanish where it is.
TEST_F(PlayerLanguage, HelpInEachLanguage) {
    const std::string today = usageText();
    EXPECT_EQ(today.rfind("Usage: trovenza [OPTION]...\n", 0), 0u) << today;
    chooseLanguages(none, en);
    EXPECT_EQ(usageText(), today);
    chooseLanguages(en, es);
    EXPECT_EQ(usageText(), today);
    for (const LanguageAsked setting : {none, es}) {
        chooseLanguages(setting, es);
        const std::string spanish = usageText();
        EXPECT_EQ(spanish.rfind("Uso: trovenza [OPCIÓN]...\n", 0), 0u) << spanish;
        // Every option of today's help, each in Spanish, on as many lines.
        for (const char* line : {"  --window             una ventana de 800 x 600",
                                 "Juego:\n  --skip-intro         empieza en el cartel READY",
                                 "  --version            muestra la versión y sale\n", "Teclas: las flechas mueven"}) {
            EXPECT_NE(spanish.find(line), std::string::npos) << line << "\n" << spanish;
        }
        const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
        EXPECT_EQ(lines(spanish), lines(today));
        EXPECT_EQ(spanish.find("--language"), std::string::npos);
    }
}

// The screen's labels and values in its language; the setting's row shows the language the
// screen speaks until one is chosen, which then waits for the next start.
TEST_F(PlayerLanguage, OptionsScreenInEachLanguage) {
    g_options.display = DisplayMode::Window;
    g_window->fullscreen = false;
    const std::vector<std::string> spanish = {"> Pantalla: ventana",     "Volumen: 100",
                                              "Sonido: si",              "Saltar la intro: no",
                                              "Pausa al perder foco: no", "Nivel en pantalla: no",
                                              "Pausa oscura: si",        "Sincronia vertical: si",
                                              "Escalado: suave",         "Idioma: castellano"};
    const std::vector<std::string> english = {"> Display: window",        "Volume: 100",
                                              "Sound: yes",               "Skip the intro: no",
                                              "Pause on focus loss: no",  "Level on screen: no",
                                              "Dim the pause: yes",       "Vertical sync: yes",
                                              "Scaling: smooth",          "Language: English"};
    chooseLanguages(none, none);
    EXPECT_EQ(screenLines(), spanish);
    chooseLanguages(none, es);
    EXPECT_EQ(screenLines(), spanish);
    chooseLanguages(none, en);
    EXPECT_EQ(screenLines(), english);
    g_options.language = en;
    chooseLanguages(en, none);
    EXPECT_EQ(screenLines(), english);

    // Chosen on the screen: kept, and in effect at the next start.
    g_options.language = es;
    EXPECT_EQ(screenLines().back(), "Language: castellano (on restart)");
    g_options.language = en;
    EXPECT_EQ(screenLines().back(), "Language: English");
}

// The setting as the settings file and the command line give it.
TEST_F(PlayerLanguage, TheSettingReadsEsOrEn) {
    const struct {
        std::string text;
        LanguageAsked language;
    } cases[] = {{"language = es\n", es}, {"language = en\n", en}, {"language = fr\n", none},
                 {"language = EN\n", none}, {"language = en\nlanguage = es\n", es}, {"", none}};
    for (const auto& c : cases) {
        Options options;
        std::FILE* err = std::tmpfile();
        applySettingsText(c.text, "test", options, err);
        std::fclose(err);
        EXPECT_EQ(options.language, c.language) << c.text;
    }
}

// The game's own texts, the intro's, the pause's and its boxes', stay the game's under an
// English locale; the setting's English gives each its English version.
TEST_F(PlayerLanguage, TheGamesOwnTextsOnlyWhenEnglishIsAsked) {
    char buffer[64];
    const char* const refused = "Modo de visualización no compatible";
    const char* const unopened = "Error al abrir el archivo Zelvorantes/Fondo.BMP";
    for (const LanguageAsked locale : {none, es, en}) {
        chooseLanguages(none, locale);
        EXPECT_STREQ(pictureText(PictureText::Presents), "PRESENTA");
        EXPECT_STREQ(pictureText(PictureText::Story9), "salio fue esto XDDDDDDD");
        EXPECT_STREQ(pictureText(PictureText::Paused), "PAUSA");
        EXPECT_STREQ(boxText(refused, buffer, sizeof buffer), refused);
        EXPECT_STREQ(boxText(unopened, buffer, sizeof buffer), unopened);
    }
    chooseLanguages(en, es);
    EXPECT_STREQ(pictureText(PictureText::Presents), "PRESENTS");
    EXPECT_STREQ(pictureText(PictureText::Story9), "was this XDDDDDDD");
    EXPECT_STREQ(pictureText(PictureText::Paused), "PAUSE");
    EXPECT_STREQ(pictureText(PictureText::KeysHint), "F1: keys and options");
    EXPECT_STREQ(boxText(refused, buffer, sizeof buffer), "Display mode not supported");
    EXPECT_STREQ(boxText(unopened, buffer, sizeof buffer), "Could not open the file Zelvorantes/Fondo.BMP");
    // A name too long for the buffer is cut, never written past it.
    char small[30];
    EXPECT_STREQ(boxText(unopened, small, sizeof small), "Could not open the file Zelvo");
    EXPECT_STREQ(boxText("a text of no table", buffer, sizeof buffer), "a text of no table");
}

namespace {

// The locale of the process for one test, and the one it had back after it.
class LocaleFor {
public:
    explicit LocaleFor(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            kept_.push_back({name, value != nullptr, value != nullptr ? value : ""});
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    ~LocaleFor() {
        for (const Kept& kept : kept_) {
            if (kept.set) setenv(kept.name, kept.value.c_str(), 1);
            else unsetenv(kept.name);
        }
    }

private:
    struct Kept {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Kept> kept_;
};

std::string problemsOf(std::vector<std::string> words) {
    words.insert(words.begin(), "trovenza");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Options options;
    parseOptions(static_cast<int>(words.size()), argv.data(), nullptr, options, out, err);
    std::fclose(out);
    std::rewind(err);
    std::string text;
    for (int c; (c = std::fgetc(err)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(err);
    return text;
}

}  // namespace

// What is wrong with the words, in the locale's language: English as it always was where the
// locale names neither language.
TEST_F(PlayerLanguage, ProblemsWithOptionsInTheLocalesLanguage) {
    const struct {
        std::vector<std::string> words;
        std::string english;
        std::string spanish;
    } cases[] = {
        {{"--volume=200"}, "trovenza: bad value for --volume: '200' (a whole number from 0 to 100)\n",
         "trovenza: valor incorrecto para --volume: '200' (un número entero de 0 a 100)\n"},
        {{"--bogus"}, "trovenza: unknown option '--bogus'\n", "trovenza: opción desconocida '--bogus'\n"},
        {{"--mute", "x"}, "trovenza: unexpected argument 'x' (its value is given as --mute=on or =off)\n",
         "trovenza: argumento inesperado 'x' (su valor se da como --mute=on u =off)\n"},
        {{"--language=fr"}, "trovenza: bad value for --language: 'fr' (es or en)\n",
         "trovenza: valor incorrecto para --language: 'fr' (es o en)\n"},
    };
    for (const auto& c : cases) {
        for (const char* lang : {"C", "fr_FR.UTF-8", "en_US.UTF-8"}) {
            LocaleFor locale(lang);
            EXPECT_EQ(problemsOf(c.words), c.english + "Try 'trovenza --help' for more information.\n") << lang;
        }
        LocaleFor locale("es_ES.UTF-8");
        EXPECT_EQ(problemsOf(c.words), c.spanish + "Pruebe 'trovenza --help' para más información.\n");
    }
}
