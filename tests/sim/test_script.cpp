#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "input/key_codes.h"
#include "replay/script.h"
#include "replay/sha256.h"
#include "replay/world_json.h"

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
        ScriptStep step;
        std::string error;
        const ScriptLine kind = parseScriptLine(c.line, step, error);
        ASSERT_EQ(kind, c.kind) << '"' << c.line << '"';
        if (kind == ScriptLine::Step) {
            EXPECT_EQ(step.dt, c.dt) << c.line;
            EXPECT_EQ(step.keys, c.keys) << c.line;
        }
        if (kind == ScriptLine::Error) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ScriptLines, WriterAndReaderAgree) {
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

TEST(ScriptReaderTest, StopsAtTheFirstBadLineAndNamesIt) {
    std::istringstream in("# header\n16 LEFT\n\n16 SPACE\n-3\n16\n");
    ScriptReader reader(in);
    ScriptStep step;
    int steps = 0;
    while (reader.next(step)) ++steps;
    EXPECT_EQ(steps, 2);
    EXPECT_NE(reader.error().find("line 5"), std::string::npos) << reader.error();
    EXPECT_NE(reader.error().find("negative"), std::string::npos) << reader.error();
}

TEST(JsonFloats, ShortestTextReadsBackAsTheSameFloat) {
    const float values[] = {0.0f,    -0.0f,    1.0f,    600.0f, 101.6f,     183.20001f, 0.1f,
                            -80.0f,  1e-8f,    3.4e38f, 1e9f,   123456789.0f, 16.666666f,
                            std::nextafter(15.0f, 0.0f)};
    for (float value : values) {
        const std::string text = shortestFloat(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
        EXPECT_EQ(std::signbit(std::strtof(text.c_str(), nullptr)), std::signbit(value)) << text;
    }
    EXPECT_EQ(shortestFloat(101.6f), "101.6");
    EXPECT_EQ(shortestFloat(600.0f), "600");
    EXPECT_EQ(shortestFloat(0.1f), "0.1");
}

// A recording cut off while it was written, or a file that is not text at all, is refused
// with the line it went wrong on, never played as far as it happens to parse.
TEST(ScriptReaderTest, RefusesCutShortAndBinaryFiles) {
    const struct {
        std::string text;
        const char* line;
        const char* why;
    } cases[] = {
        {"16 LEFT\n16 RIGHT\n1", "line 3", "cut short"},
        {"16\n# level header without its end", "line 2", "cut short"},
        {std::string("16\n16 LE\0FT\n", 12), "line 2", "byte 0x00 at column 6"},
        {"\x7f" "ELF\x02\x01\x01\n", "line 1", "not text"},
        {"# made by\x1b[31m\n16\n", "line 1", "byte 0x1b"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        ScriptReader reader(in);
        ScriptStep step;
        while (reader.next(step)) {
        }
        EXPECT_NE(reader.error().find(c.line), std::string::npos) << reader.error();
        EXPECT_NE(reader.error().find(c.why), std::string::npos) << reader.error();
    }
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits in the first block.
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}
