#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/sdl/drawing/LineBreak.h"

namespace {

using velmora::sdl::BreakLines;

// Ten pixels a single-byte character, twenty any other (a CJK glyph is about twice as wide).
int FakeWidth(std::string_view s) {
    int w = 0;
    for (unsigned char c : s)
        if (c < 0x80)
            w += 10;
        else if ((c & 0xC0) != 0x80)
            w += 20;
    return w;
}

int Characters(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

TEST(LineBreak, BreaksWhereTheTextAllowsAndNeverWiderThanTheLine) {
    const struct {
        const char* what;
        std::string text;
        int width;
        std::vector<std::string> lines;
        bool cutWord = false;  // no place to break was left, so a word was cut
    } rows[] = {
        {"English at spaces, spaces at the break dropped",
         "the quick brown fox   jumps over",
         100,
         {"the quick", "brown fox", "jumps over"}},
        {"Chinese between any two characters", "很久很久以前有一个国王", 80, {"很久很久", "以前有一", "个国王"}},
        {"a comma does not start a line", "很久很久，以前", 80, {"很久很", "久，以前"}},
        {"a full stop and a closing bracket neither", "很久很）。以前", 80, {"很久", "很）。以", "前"}},
        {"an opening bracket does not end a line", "很久很「以前」", 80, {"很久很", "「以前」"}},
        {"an ellipsis stays whole", "很久很久很……", 120, {"很久很久", "很……"}},
        {"mixed text breaks inside the Chinese, not only at the space",
         "Tap here 在很久以前",
         120,
         {"Tap here 在", "很久以前"}},
        {"English inside Chinese stays whole", "在很久的game以前", 100, {"在很久的", "game以前"}},
        {"a word wider than the line is cut between characters", "abcdefghijkl xy", 50, {"abcde", "fghij", "kl xy"}, true},
        {"line feeds break, an empty line keeps its place", "ab\n\ncd", 100, {"ab", "", "cd"}},
        {"text that fits is one line", "short", 100, {"short"}},
        {"Russian at spaces only", "Дневник сыщика Велморы", 300, {"Дневник сыщика", "Велморы"}},
        {"a bracket kept with its word is no cut", "很久很久「以前」", 80, {"很久很久", "「以前」"}},
        {"a line narrower than any character still shows each one", "很久", 5, {"很", "久"}, true},
    };
    for (const auto& r : rows) {
        bool cut = !r.cutWord;
        auto lines = BreakLines(r.text, r.width, FakeWidth, &cut);
        EXPECT_EQ(lines, r.lines) << r.what;
        EXPECT_EQ(cut, r.cutWord) << r.what;
        for (const auto& l : lines) {
            if (Characters(l) > 1) {
                EXPECT_LE(FakeWidth(l), r.width) << r.what << ": " << l;
            }
        }
    }
}

TEST(LineBreak, MalformedUtf8IsKeptAndNotSplitInsideACharacter) {
    // A stray continuation byte and a truncated three-byte sequence around a whole character.
    std::string text =
        "\x80"
        "很"
        "\xE5\xBE";
    auto lines = BreakLines(text, 1000, FakeWidth);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], text);
    // Broken one character to a line, the whole character stays in one piece.
    lines = BreakLines(text, 1, FakeWidth);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "很");
}

std::string Repeat(std::string_view s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// The breaker measures each part of the text a bounded number of times: the work grows with
// the text's length, not with its square (a 100,000-letter word took half a minute).
TEST(LineBreak, MeasuresWorkInProportionToTheText) {
    const struct {
        const char* what;
        std::string text;
        int width;
        size_t lines;
    } rows[] = {
        {"one long word", std::string(100000, 'm'), 300, 3334},
        {"one long word in wide lines", std::string(100000, 'm'), 2000, 500},
        {"a long run of Chinese", Repeat("很", 30000), 300, 2000},
        {"many short words", Repeat("word ", 20000), 300, 3334},  // six words a line
    };
    for (const auto& r : rows) {
        size_t measured = 0;
        auto counting = [&](std::string_view s) {
            measured += s.size();
            return FakeWidth(s);
        };
        auto lines = BreakLines(r.text, r.width, counting);
        EXPECT_EQ(lines.size(), r.lines) << r.what;
        for (const auto& l : lines) ASSERT_LE(FakeWidth(l), r.width) << r.what;
        EXPECT_LE(measured, 40 * r.text.size()) << r.what << ": " << lines.size() << " lines";
    }
}

}  // namespace
