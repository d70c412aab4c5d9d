// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: every option, the bad forms, and the environment under the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/message_value.h"
#include "platform/platform_facts.h"
#include "shell/option_table.h"
#include "shell/options.h"

namespace {

// What one call of parseOptions gave back: its outcome, the options it filled in and the text it
// wrote to each stream. Tests of the command line go through parse(), which fills this from a list
// of words and an optional environment string, so they can check the answer, the fields and the
// messages together. The tests of the settings text, the options screen's rows and messageValue
// call those functions directly.
struct Parsed {
    OptionsOutcome outcome;
    Options options;
    std::string out;
    std::string err;
};

// Takes back what was written to a temporary file and closes it, so the stream must not be used
// afterwards. The rewind is needed because writing left the position at the end, and C requires a
// repositioning between writing and reading the same stream.
std::string readAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    // c is an int so that a byte 0xFF in the text stays distinct from EOF.
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    return text;
}

// Builds a C-style argv from the words and runs parseOptions with temporary files in place of
// stdout and stderr. The words are taken by value, so the caller's list keeps its first word for
// failure messages. A null environment stands for none set.
Parsed parse(std::vector<std::string> words, const char* environment = nullptr) {
    // The program's name goes in before any pointer is taken, since inserting moves the strings.
    words.insert(words.begin(), "trovenza");
    std::vector<char*> argv;
    // The pointers lead into the strings of words itself, hence the reference; words must not
    // change until parseOptions returns.
    for (std::string& word : words) argv.push_back(word.data());
    // The closing null that argv has by convention; it is not counted in the size passed below.
    argv.push_back(nullptr);
    Parsed parsed{};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    parsed.outcome = parseOptions(static_cast<int>(words.size()), argv.data(), environment, parsed.options, out, err);
    parsed.out = readAll(out);
    parsed.err = readAll(err);
    return parsed;
}

}  // namespace

// No words and no environment: what is checked here are the defaults that the other tests start
// from.
TEST(Options, NoneLeaveEveryDefault) {
    const Parsed parsed = parse({});
    EXPECT_EQ(parsed.outcome, OptionsOutcome::Run);
    EXPECT_EQ(parsed.options.display, DisplayMode::Desktop);
    EXPECT_FALSE(parsed.options.skipIntro);
    EXPECT_FALSE(parsed.options.pauseOnFocusLoss);
    EXPECT_FALSE(parsed.options.mute);
    EXPECT_EQ(parsed.options.volume, 100);
    EXPECT_TRUE(parsed.options.vsync);  // the display's refresh waited for, as drivers do
    EXPECT_FALSE(parsed.options.levelDisplay);
    EXPECT_TRUE(parsed.options.dimPause);  // PAUSA readable over the dimmed picture
    EXPECT_TRUE(parsed.options.recordPath.empty());
    EXPECT_FALSE(parsed.options.recordToDataFolder);
    EXPECT_TRUE(parsed.options.playPath.empty());
    EXPECT_FALSE(parsed.options.fast);
    EXPECT_TRUE(parsed.options.dumpWorldPath.empty());
    EXPECT_EQ(parsed.err, "");
}

// The values given differ from the defaults above, so an option that was ignored would show.
// --play takes its file as the next word here, and --fast is accepted because --play is there too;
// alone it is refused.
TEST(Options, EachOptionSetsItsField) {
    const Parsed parsed = parse({"--window", "--skip-intro", "--pause-on-focus-loss", "--mute", "--volume=35",
                                 "--vsync=off", "--level-display", "--dim-pause=off", "--record=rec.txt", "--play", "play.txt", "--fast",
                                 "--dump-world=w.json"});
    ASSERT_EQ(parsed.outcome, OptionsOutcome::Run) << parsed.err;
    EXPECT_EQ(parsed.options.display, DisplayMode::Window);
    EXPECT_TRUE(parsed.options.skipIntro);
    EXPECT_TRUE(parsed.options.pauseOnFocusLoss);
    EXPECT_TRUE(parsed.options.mute);
    EXPECT_EQ(parsed.options.volume, 35);
    EXPECT_FALSE(parsed.options.vsync);
    EXPECT_TRUE(parsed.options.levelDisplay);
    EXPECT_FALSE(parsed.options.dimPause);
    EXPECT_EQ(parsed.options.recordPath, "rec.txt");
    EXPECT_FALSE(parsed.options.recordToDataFolder);
    EXPECT_EQ(parsed.options.playPath, "play.txt");
    EXPECT_TRUE(parsed.options.fast);
    EXPECT_EQ(parsed.options.dumpWorldPath, "w.json");
}

// --record alone: a new file in the player's recordings; the last --record given counts.
TEST(Options, RecordWithoutAFileName) {
    const Parsed alone = parse({"--record"});
    ASSERT_EQ(alone.outcome, OptionsOutcome::Run) << alone.err;
    EXPECT_TRUE(alone.options.recordToDataFolder);
    EXPECT_TRUE(alone.options.recordPath.empty());
    // The two forms exclude each other: a named file clears the flag, and a later bare --record
    // empties the path again.
    const Parsed named = parse({"--record", "--record=x.rec"});
    EXPECT_FALSE(named.options.recordToDataFolder);
    EXPECT_EQ(named.options.recordPath, "x.rec");
    const Parsed back = parse({"--record=x.rec", "--record"});
    EXPECT_TRUE(back.options.recordToDataFolder);
    EXPECT_TRUE(back.options.recordPath.empty());
}

// The three display options write one field. Desktop is also the default, so --fullscreen is tried
// after --mode-switch to show that it really sets the mode.
TEST(Options, TheLastDisplayModeCounts) {
    EXPECT_EQ(parse({"--window", "--mode-switch"}).options.display, DisplayMode::ModeSwitch);
    EXPECT_EQ(parse({"--mode-switch", "--fullscreen"}).options.display, DisplayMode::Desktop);
}

// Both ends of the range are accepted; 101 and -1 are among the bad forms below.
TEST(Options, VolumeLimits) {
    EXPECT_EQ(parse({"--volume=0"}).options.volume, 0);
    EXPECT_EQ(parse({"--volume=100"}).options.volume, 100);
}

// Each case pairs a command line with a piece of the message it must cause. Paths are compared by
// the file they lead to, not by spelling: "./x.rec" and "sub/../x.rec" both count as "x.rec".
TEST(Options, BadFormsNameTheWordAndExitWithUsage) {
    const struct {
        std::vector<std::string> words;
        const char* named;
    } cases[] = {
        {{"--bogus"}, "'--bogus'"},
        {{"-x"}, "'-x'"},
        {{"--volume=101"}, "'101'"},
        {{"--volume=-1"}, "'-1'"},
        {{"--volume=5x"}, "'5x'"},
        {{"--volume="}, "''"},
        {{"--volume"}, "'--volume'"},
        {{"--record", "x.rec"}, "unexpected argument 'x.rec' (its value is given as --record=FILE)"},
        {{"--mute", "on"}, "(its value is given as --mute=on or =off)"},
        {{"--mute=2"}, "'2'"},
        {{"--fullscreen=1"}, "'--fullscreen'"},
        {{"--window-size=100x600"}, "'100x600'"},
        {{"--window-size=800x"}, "'800x'"},
        {{"--fast"}, "'--fast'"},
        {{"level3"}, "'level3'"},
        {{"--record="}, "'--record' needs a file name"},
        {{"--play=", "--fast"}, "'--play' needs a file name"},
        {{"--dump-world="}, "'--dump-world' needs a file name"},
        {{"--play=x.rec", "--dump-world=./x.rec"}, "'--play' and '--dump-world' name the same file"},
        {{"--record=x.rec", "--play", "sub/../x.rec"}, "'--play' and '--record' name the same file"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        EXPECT_EQ(parsed.outcome, OptionsOutcome::ExitUsage) << c.words[0];
        EXPECT_NE(parsed.err.find(c.named), std::string::npos) << parsed.err;
        EXPECT_NE(parsed.err.find("--help"), std::string::npos) << parsed.err;
        // A refusal writes to the error stream only.
        EXPECT_EQ(parsed.out, "");
    }
}

TEST(Options, HelpAndVersionAnswerAndExit) {
    const Parsed help = parse({"--window", "--help"});
    EXPECT_EQ(help.outcome, OptionsOutcome::ExitOk);
    for (const char* option : {"--window", "--mode-switch", "--skip-intro", "--volume=N", "--play=FILE",
                               "TROVENZA_OPTIONS"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.outcome, OptionsOutcome::ExitOk);
    // rfind with position 0 looks only at the start, so this is a prefix test: the version text
    // must be the whole first line.
    EXPECT_EQ(version.out.rfind(std::string(versionText()) + "\n", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("GPL-3.0-or-later"), std::string::npos) << version.out;
}

// The lines the platform words: its folder of recordings under --record, its manual's name and
// how to read it before the game is installed.
TEST(Options, HelpHasThePlatformsWords) {
    const std::string help = parse({"--help"}).out;
    const std::string record = "  --record=FILE";
    const size_t at = help.find(record);
    ASSERT_NE(at, std::string::npos) << help;
    const std::string folderLine = std::string(23, ' ') + PLATFORM_FACTS.recordingsFolder + "\n";
    // The search starts at the --record entry, so the same text earlier in the help would not
    // count.
    const size_t folder = help.find(folderLine, at);
    ASSERT_NE(folder, std::string::npos) << help;
    EXPECT_EQ(help.substr(at, folder - at).find("--play"), std::string::npos) << "the folder is --record's";
    EXPECT_NE(help.find(std::string("(see ") + PLATFORM_FACTS.manualName + ")"), std::string::npos) << help;
    // "Keys:" must follow the platform's text directly, so that text brings its own line break
    // when it is not empty.
    EXPECT_NE(help.find(std::string("place: a run that fails replaces none.\n") + PLATFORM_FACTS.manualBeforeInstall +
                        "Keys:"),
              std::string::npos)
        << help;
}

// The options screen's rows come from the table: their labels in the screen's order, each
// with the settings key it changes. The browser leaves out the display and the vsync.
TEST(Options, OptionsScreenRowsInTheirOrder) {
    // Reduces each row to "label = key" with the Spanish label, so one comparison catches a
    // missing, extra, misplaced or wrongly bound row.
    const auto rows = [](bool browser) {
        std::vector<std::string> shown;
        for (const OptionRow* row : optionsScreenRows(browser))
            shown.push_back(std::string(row->screen.label.es) + " = " + row->settingsKey);
        return shown;
    };
    EXPECT_EQ(rows(false), (std::vector<std::string>{"Pantalla = display", "Volumen = volume", "Sonido = mute",
                                                     "Saltar la intro = skip-intro",
                                                     "Pausa al perder foco = pause-on-focus-loss",
                                                     "Nivel en pantalla = level-display",
                                                     "Pausa oscura = dim-pause", "Sincronia vertical = vsync",
                                                     "Escalado = scaling", "Idioma = language"}));
    EXPECT_EQ(rows(true), (std::vector<std::string>{"Volumen = volume", "Sonido = mute", "Saltar la intro = skip-intro",
                                                    "Pausa al perder foco = pause-on-focus-loss",
                                                    "Nivel en pantalla = level-display",
                                                    "Pausa oscura = dim-pause", "Escalado = scaling",
                                                    "Idioma = language"}));
}

TEST(Options, EnvironmentUnderTheCommandLine) {
    // Words in the environment are split at spaces and tabs, and blanks at either end do no harm.
    const Parsed fromEnvironment = parse({}, "  --window\t--volume=20 ");
    EXPECT_EQ(fromEnvironment.options.display, DisplayMode::Window);
    EXPECT_EQ(fromEnvironment.options.volume, 20);

    // The environment is applied first and the command line over it: volume 20 becomes 70, the
    // window gives way to the desktop mode, and mute stays because nothing on the command line
    // touches it.
    const Parsed both = parse({"--volume=70", "--fullscreen"}, "--window --volume=20 --mute");
    EXPECT_EQ(both.options.display, DisplayMode::Desktop);
    EXPECT_EQ(both.options.volume, 70);
    EXPECT_TRUE(both.options.mute);

    EXPECT_EQ(parse({}, "--bogus").outcome, OptionsOutcome::ExitUsage);
}

// A huge value or path is cut in the middle of its message, which stays one short line that
// still shows how the value begins and ends; a short one is shown whole.
TEST(Options, LongValuesAreCutInMessages) {
    // Far more digits than an integer holds, so the number must be refused and not wrap into the
    // range.
    const std::string huge(60000, '7');
    std::string longPath = "/tmp";
    while (longPath.size() < 5000) longPath += "/folder";
    longPath += "/x.rec";
    const struct {
        std::vector<std::string> words;
        std::string begins;
    } cases[] = {
        {{"--volume=" + huge}, "trovenza: bad value for --volume: '777"},
        {{"--" + huge}, "trovenza: unknown option '--777"},
        {{huge}, "trovenza: unexpected argument '777"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.words);
        EXPECT_EQ(parsed.outcome, OptionsOutcome::ExitUsage);
        const std::string firstLine = parsed.err.substr(0, parsed.err.find('\n'));
        EXPECT_EQ(firstLine.rfind(c.begins, 0), 0u) << firstLine.substr(0, 200);
        EXPECT_LT(firstLine.size(), 300u);
        EXPECT_NE(firstLine.find("..."), std::string::npos);
    }

    std::FILE* err = std::tmpfile();
    Options options;
    applySettingsText("volume = " + huge + "\nskip-intro = on\n", longPath, options, err);
    const std::string warning = readAll(err);
    // The first line break is also the last character, so the warning is exactly one line.
    EXPECT_EQ(warning.find('\n'), warning.size() - 1) << warning.substr(0, 200);
    EXPECT_LT(warning.size(), 500u);
    // The end of the long path survives the cut, so the file's name and line number can still be
    // read.
    EXPECT_NE(warning.find("x.rec:1: bad value for --volume: '777"), std::string::npos) << warning;
    EXPECT_TRUE(options.skipIntro);

    EXPECT_NE(parse({"--volume=1234"}).err.find("'1234' (a whole number"), std::string::npos);
}

// Cut between characters: what is left of a long UTF-8 name is still UTF-8, wherever the cut
// falls ("a" and "b" put both cuts inside a character).
TEST(Options, MessageValueCutsBetweenCharacters) {
    // The name is 1 + 200 * 2 + 1 = 402 bytes, with each é starting at an odd offset.
    std::string name = "a";
    for (int i = 0; i < 200; ++i) name += "\xc3\xa9";  // é
    name += "b";
    const std::string shown = messageValue(name);
    EXPECT_LE(shown.size(), MESSAGE_VALUE_MAX_BYTES);
    const size_t dots = shown.find("...");
    ASSERT_NE(dots, std::string::npos);
    EXPECT_EQ(shown.front(), 'a');
    EXPECT_EQ(shown.back(), 'b');
    // dots is also the length of the part before the cut: "a" and whole pairs, such as 1 + 2 * 2 =
    // 5, so one less is even. A split é would make it odd.
    EXPECT_EQ((dots - 1) % 2, 0u) << shown;                   // whole é before the cut
    // After the three dots come whole pairs and "b", so taking off 3 + 1 = 4 bytes leaves an even
    // count.
    EXPECT_EQ((shown.size() - dots - 4) % 2, 0u) << shown;    // and after it
    // The limit is inclusive: a value of exactly that many bytes comes back unchanged.
    EXPECT_EQ(messageValue(std::string(MESSAGE_VALUE_MAX_BYTES, 'a')), std::string(MESSAGE_VALUE_MAX_BYTES, 'a'));
}
