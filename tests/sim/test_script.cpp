// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "input/key_codes.h"
#include "replay/script.h"
#include "replay/sha256.h"
#include "replay/world_json.h"

// Checks the text side of replays: parsing and formatting single step lines, reading whole
// scripts, writing floats in their shortest form and hashing with SHA-256. Most tests are tables
// of inputs and expected results run through one loop, so a new case is usually a new row. Line
// tests call the parser directly, while reader tests go through readAll, which puts the text in a
// temporary file, drains a ScriptReader and hands back what it reported. The tests share only
// constant strings, so they can run in any order.
TEST(ScriptLines, ReadsStepsAndSkipsBlankAndCommentLines) {
    struct Case {
        const char* line;
        ScriptLine kind;
        float dt;
        std::vector<int32_t> keys;
    };
    const Case cases[] = {
        {"16", ScriptLine::Step, 16.0f, {}},
        {"16.5 LEFT SPACE", ScriptLine::Step, 16.5f, {DIK_LEFT, DIK_SPACE}},
        {"  0\tRIGHT  A\r", ScriptLine::Step, 0.0f, {DIK_RIGHT, DIK_A}},
        {"500 1 9 V ESCAPE", ScriptLine::Step, 500.0f, {DIK_1, DIK_9, DIK_V, DIK_ESCAPE}},
        {"1e1", ScriptLine::Step, 10.0f, {}},
        {".5", ScriptLine::Step, 0.5f, {}},
        {"-0", ScriptLine::Step, 0.0f, {}},
        {"3.4e38", ScriptLine::Step, 3.4e38f, {}},
        {"", ScriptLine::Skip, 0.0f, {}},
        {"   \t", ScriptLine::Skip, 0.0f, {}},
        {"# 16 LEFT", ScriptLine::Skip, 0.0f, {}},
        {"  #comment", ScriptLine::Skip, 0.0f, {}},
        {"-1", ScriptLine::Error, 0.0f, {}},
        {"abc", ScriptLine::Error, 0.0f, {}},
        {"16ms", ScriptLine::Error, 0.0f, {}},
        {"nan", ScriptLine::Error, 0.0f, {}},
        {"inf", ScriptLine::Error, 0.0f, {}},
        {"1e999", ScriptLine::Error, 0.0f, {}},  // no float holds it; written back it would be "inf"
        {"3.5e38", ScriptLine::Error, 0.0f, {}},
        {"0x10", ScriptLine::Error, 0.0f, {}},
        {"16 JUMP", ScriptLine::Error, 0.0f, {}},
        {"16 left", ScriptLine::Error, 0.0f, {}},
        {"16 10", ScriptLine::Error, 0.0f, {}},
        {"LEFT 16", ScriptLine::Error, 0.0f, {}},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so keys or an error left by an earlier line cannot make a later
        // row pass.
        ScriptStep step;
        std::string error;
        const ScriptLine kind = parseScriptLine(c.line, step, error);
        // Fatal on a mismatch, since the checks below choose what to compare by this kind; the
        // rows after a failing one are not run.
        ASSERT_EQ(kind, c.kind) << '"' << c.line << '"';
        // The step is compared only here, so the 0.0f and empty keys in the Skip and Error rows
        // are mere fillers.
        if (kind == ScriptLine::Step) {
            // Exact equality, with one gap: -0.0f equals 0.0f, so the "-0" row passes whichever
            // sign the parser keeps.
            EXPECT_EQ(step.dt, c.dt) << c.line;
            // Vector equality includes order: "16.5 LEFT SPACE" must give DIK_LEFT before
            // DIK_SPACE, as written on the line.
            EXPECT_EQ(step.keys, c.keys) << c.line;
        }
        if (kind == ScriptLine::Error) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ScriptLines, WriterAndReaderAgree) {
    // Values such as 0.1f and 16.6666667f have no exact short decimal, and 1e-7f would become 0 if
    // written with six decimals, so the writer must keep enough digits to restore the same float.
    const ScriptStep steps[] = {
        {16.0f, {}}, {0.1f, {DIK_LEFT, DIK_A}}, {16.6666667f, {DIK_SPACE, DIK_ESCAPE, DIK_5}},
        {1e-7f, {DIK_V}}, {60.0f, {DIK_RIGHT}},
    };
    for (const ScriptStep& step : steps) {
        ScriptStep back;
        std::string error;
        ASSERT_EQ(parseScriptLine(formatScriptLine(step), back, error), ScriptLine::Step);
        EXPECT_EQ(back.dt, step.dt);
        EXPECT_EQ(back.keys, step.keys);
    }
}

namespace {

// The text as a file, as the game and the simulator read scripts.
std::FILE* fileOf(const std::string& text) {
    std::FILE* file = std::tmpfile();
    // The size is passed explicitly because some texts hold NUL bytes, which a write that stops at
    // the terminator would cut off.
    std::fwrite(text.data(), 1, text.size(), file);
    // Moves back to the first byte for the reader; C also requires a reposition or flush between
    // writing and reading on the same stream.
    std::rewind(file);
    return file;
}

// What one full read leaves behind, held by value so that tests can look at it after the reader
// and its file are gone.
struct ReadAll {
    int steps = 0;
    std::string error, warning;
    std::vector<LevelHash> levels;
};

ReadAll readAll(const std::string& text) {
    std::FILE* file = fileOf(text);
    ScriptReader reader(file);
    ReadAll result;
    ScriptStep step;
    while (reader.next(step)) ++result.steps;
    // The reader's own count must equal the number of steps it handed out, and this holds for
    // scripts that end in an error too. EXPECT is used because ASSERT cannot appear in a function
    // that returns a value.
    EXPECT_EQ(reader.steps(), result.steps);
    result.error = reader.error();
    result.warning = reader.warning();
    result.levels = reader.levels();
    // Closing also deletes the file, as tmpfile promises; nothing is read from the reader after
    // this.
    std::fclose(file);
    return result;
}

// Well formed as a hash, 64 hex digits, but not the digest of a real level. It must stay above
// HEAD, which is built from it at start-up.
const std::string HASH(64, 'a');
const std::string HEAD = "# Trovenza 1.0.0: one game update a line\n# level Niveles/nivel1.txt sha256 " + HASH + "\n";

}  // namespace

TEST(ScriptReaderTest, StopsAtTheFirstBadLineAndNamesIt) {
    const ReadAll read = readAll("# header\n16 LEFT\n\n16 SPACE\n-3\n16\n");
    EXPECT_EQ(read.steps, 2);
    EXPECT_NE(read.error.find("line 5"), std::string::npos) << read.error;
    EXPECT_NE(read.error.find("negative"), std::string::npos) << read.error;
}

// A plain script's last line is read when it is whole, newline or not. A recording (its first
// line names the program) ends with the line that counts its updates: without it the game
// that wrote it was stopped, so it plays as far as it goes with a warning, and its last line,
// cut while written, is left out. Its level lines name only the game's own level files.
TEST(ScriptReaderTest, LastLinesEndLinesAndHeaders) {
    const struct {
        // A std::string, not a char pointer, so that a NUL stays part of the text: the row built
        // with length 12 keeps the one after "16 LE", reported at column 6.
        std::string text;
        // Steps handed out before the reader stopped, so a row that expects an error can still
        // count some.
        int steps;
        const char* error;    // "" for none
        const char* warning;  // "" for none
    } cases[] = {
        {"16 LEFT\n16 RIGHT\n1", 3, "", ""},
        {"16\n# level header without its end", 1, "", ""},
        {"16\n# level 2 starts here\n16\n", 2, "", ""},  // a plain script's comment
        {"16 LEFT\n16 RIG", 1, "line 2: unknown key \"RIG\"", ""},
        {std::string("16\n16 LE\0FT\n", 12), 1, "line 2: not text: byte 0x00 at column 6", ""},
        {"\x7f" "ELF\x02\x01\x01\n", 0, "line 1: not text", ""},
        {"# made by\x1b[31m\n16\n", 0, "line 1: not text: byte 0x1b", ""},
        {"16\n" + std::string(5000, '1') + "\n", 1, "line 2: longer than 4096 bytes", ""},
        {HEAD + "16\n16 LEFT\n# end 2 updates\n", 2, "", ""},
        {HEAD + "16\n16 LEFT\n# end 2 updates", 2, "", ""},
        {HEAD + "16\n16 LEFT\n# end 2 updates\n\n# note\n", 2, "", ""},
        {HEAD + "16\n16 LEFT\n", 2, "", "ends early (no end line"},
        {HEAD + "16\n16 LEFT\n16.", 2, "", "its last line, 5, is cut short and left out; played as far as it goes, 2 updates"},
        {HEAD + "16\n16 LEFT\n16 RIG\n", 2, "", "its last line, 5, is cut short"},
        {HEAD + "16\n16 LEFT\n# end 2 upd", 2, "", "its last line, 5, is cut short"},
        // What a crash leaves: the file's last blocks filled with NUL bytes, however many.
        {HEAD + "16\n16 LEFT\n" + std::string(1024, '\0'), 2, "", "its last line, 5, is cut short and left out"},
        {HEAD + "16\n16 LEFT\n" + std::string(8192, '\0'), 2, "", "its last line, 5, is cut short and left out"},
        {HEAD + "16\n16 LE" + std::string(MAX_SCRIPT_LINE_BYTES * 3, '\0'), 1, "", "its last line, 4, is cut short"},
        {HEAD + "16\n" + std::string(8192, '\0') + "\n16\n", 1, "line 4: longer than 4096 bytes", ""},
        {"16\n" + std::string(8192, '\0'), 1, "line 2: longer than 4096 bytes", ""},  // not a recording
        {HEAD + "16\n16 RIG\n16\n", 1, "line 4: unknown key", ""},
        {HEAD + "16\n16 LEFT\n# end 3 updates\n", 2, "line 5: the end line counts 3 updates, the recording holds 2", ""},
        {HEAD + "16\n# end 1 updates\n16\n", 1, "line 5: an update after the end line", ""},
        {HEAD + "16\n# end many updates\n", 1, "line 4: malformed end line", ""},
        // The end line's words stand apart by any blanks, as a step's do; a second one counts
        // what the first did, or the recording is refused.
        {HEAD + "16\n16 LEFT\n#\tend\t2 updates\n", 2, "", ""},
        {HEAD + "16\n16 LEFT\n  # end  2\tupdates\r\n", 2, "", ""},
        {HEAD + "16\n16 LEFT\n# end\t3 updates\n", 2, "line 5: the end line counts 3 updates, the recording holds 2", ""},
        {HEAD + "16\n# end 1 updates\n#\tend 1 updates\n", 1, "", ""},
        {HEAD + "16\n# end 1 updates\n# end 7 updates\n", 1, "line 5: a second end line counts 7 updates, the recording holds 1", ""},
        {HEAD + "16\n# end 1 updates\n\n# end\t0 updates\n", 1, "line 6: a second end line counts 0 updates", ""},
        {"# Trovenza 1.0.0\n#\tlevel Niveles/nivel1.txt sha256 ABC\n", 0, "line 2: the hash of Niveles/nivel1.txt is not 64 hex", ""},
        {"# Trovenza 1.0.0\n# level Niveles sha256 0\n16\n", 0, "line 2: a level line names one of the game's level files", ""},
        {"# Trovenza 1.0.0\n# level /dev/zero sha256 " + HASH + "\n", 0, "line 2: a level line", ""},
        {"# Trovenza 1.0.0\n# level ../Niveles/nivel1.txt sha256 " + HASH + "\n", 0, "line 2: a level line", ""},
        {"# Trovenza 1.0.0\n# level Niveles/nivel11.txt sha256 " + HASH + "\n", 0, "line 2: a level line", ""},
        {"# Trovenza 1.0.0\n# level Niveles/nivel1.txt sha256 " + HASH + " extra\n", 0, "line 2: a level line", ""},
        {"# Trovenza 1.0.0\n# level Niveles/nivel1.txt sha256 ABC\n", 0, "line 2: the hash of Niveles/nivel1.txt is not 64 hex", ""},
        {HEAD + "# level Niveles/nivel1.txt sha256 " + HASH + "\n", 0, "line 3: Niveles/nivel1.txt is named twice", ""},
    };
    for (const auto& c : cases) {
        const ReadAll read = readAll(c.text);
        // Some texts run to thousands of bytes; the cut keeps failure messages readable.
        const std::string shown = c.text.substr(0, 200);
        EXPECT_EQ(read.steps, c.steps) << shown;
        // Needed beside the search below: find("") succeeds in any string, so without this an
        // unexpected error would go unnoticed in rows that expect none. The warning is checked in
        // the same pair.
        EXPECT_EQ(read.error.empty(), *c.error == '\0') << shown << "\n" << read.error;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << shown << "\n" << read.error;
        EXPECT_EQ(read.warning.empty(), *c.warning == '\0') << shown << "\n" << read.warning;
        EXPECT_NE(read.warning.find(c.warning), std::string::npos) << shown << "\n" << read.warning;
    }
    const ReadAll header = readAll(HEAD + "# level Niveles/nivel10.txt sha256 " + HASH + "\n16\n# end 1 updates\n");
    // Fatal, because the next lines index the second entry.
    ASSERT_EQ(header.levels.size(), 2u);
    // Entry 0 comes from HEAD and entry 1 from the added line, so levels keep file order, and
    // nivel10 is not mistaken for a repeat of nivel1.
    EXPECT_EQ(header.levels[1].path, "Niveles/nivel10.txt");
    EXPECT_EQ(header.levels[1].sha256, HASH);
    EXPECT_EQ(endLine(1234), "# end 1234 updates");
}

TEST(JsonFloats, ShortestTextReadsBackAsTheSameFloat) {
    // The last value is the float just below 15, about 14.999999: six significant digits would
    // round it to 15 and read back as a different float.
    const float values[] = {0.0f,    -0.0f,    1.0f,    600.0f, 101.6f,     183.20001f, 0.1f,
                            -80.0f,  1e-8f,    3.4e38f, 1e9f,   123456789.0f, 16.666666f,
                            std::nextafter(15.0f, 0.0f)};
    for (float value : values) {
        const std::string text = shortestFloat(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        // Equality treats -0.0f and 0.0f as the same, so the sign is compared separately.
        EXPECT_EQ(std::signbit(std::strtof(text.c_str(), nullptr)), std::signbit(value)) << text;
    }
    // Reading back alone would also accept needless digits, such as 101.599998 for 101.6f; these
    // exact texts pin down the shortness.
    EXPECT_EQ(shortestFloat(101.6f), "101.6");
    EXPECT_EQ(shortestFloat(600.0f), "600");
    EXPECT_EQ(shortestFloat(0.1f), "0.1");
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits in the first block.
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1000000 bytes are exactly 15625 blocks of 64, so the padding and length fill a further block
    // of their own; the input also covers many blocks in a row.
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}
