/*
 * Holds the engine's JSON reader against nlohmann's general parser, which has to agree on values,
 * on the kinds of numbers and on error messages. The reader does not throw: it returns a value
 * together with an error text, and the value is null when reading failed. It differs on purpose in
 * a limit on nesting, in its own wording for numbers too large, and in leaving the file's text out
 * of its messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/JsonRead.h"

namespace {

using engine::ReadJson;

// Lists(2) gives [[]], so the depth is the number of brackets and the innermost list is empty.
std::string Lists(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Objects(2) gives {"a":{"a":1}}: the number in the middle adds no level, so depth counts the
// braces only.
std::string Objects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"a":)";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

TEST(JsonRead, NestingIsBoundedAtTheLimit) {
    const struct {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"lists at the limit", Lists(engine::kJsonMaxDepth), true},
        {"lists one past it", Lists(engine::kJsonMaxDepth + 1), false},
        {"objects at the limit", Objects(engine::kJsonMaxDepth), true},
        {"objects one past it", Objects(engine::kJsonMaxDepth + 1), false},
        {"mixed, deep in a wide object", R"({"x": 1, "y": [)" + Objects(engine::kJsonMaxDepth) + "]}", false},
        {"hostile depth", Lists(200000), false},
        {"a bare number", "7", true},
    };
    // The mixed case has 66 levels, an object and a list around 64 objects, so the levels of both
    // kinds count together. At 200000 levels the reader has to give up early instead of going down
    // with the text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = ReadJson(c.text);
        EXPECT_EQ(read.ok(), c.ok) << read.error;
        EXPECT_FALSE(read.outOfMemory);
        if (c.ok) {
            EXPECT_EQ(read.value, nlohmann::json::parse(c.text));
        } else {
            EXPECT_TRUE(read.value.is_null());
            // The 64 is written out here, so a change of kJsonMaxDepth needs a change of this text
            // too.
            EXPECT_NE(read.error.find("nested deeper than 64"), std::string::npos) << read.error;
        }
    }
}

TEST(JsonRead, SyntaxErrorsGiveThePositionButNotTheText) {
    auto read = ReadJson("{\"a\": 1,\n \"b\": \"secret-token-of-the-file");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error.find("line 2, column"), std::string::npos) << read.error;
    EXPECT_EQ(read.error.find("secret"), std::string::npos) << read.error;
    EXPECT_FALSE(read.outOfMemory);
}

TEST(JsonRead, NumbersBeyondADoubleAreAnErrorNotAnException) {
    // One number stands alone and one is negative and nested, since the failure has to discard
    // whatever was already read around it.
    for (const char* text : {"1e400", R"({"a": [1, -1e999]})"}) {
        auto read = ReadJson(text);
        EXPECT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.error, "a number too large to read") << text;
        EXPECT_TRUE(read.value.is_null()) << text;
    }
}

// Values of another kind compare equal (an unsigned 7 and a signed 7), and so print.
std::string Kinds(const nlohmann::json& v) {
    std::string out = std::to_string(static_cast<int>(v.type()));
    if (v.is_structured()) {
        out += '(';
        for (const auto& item : v) out += Kinds(item) + ' ';
        out += ')';
    }
    return out;
}

// Our files are read by a reader of our own that gives up on whatever it is not sure of; what it
// reads, and every mistake, must come out exactly as the general parser has it.
TEST(JsonRead, ReadsAsTheGeneralParserDoes) {
    // Several cases sit right at an edge. 18446744073709551615 is the largest unsigned 64-bit
    // value, and one more is read as a double, as is one below the smallest signed value. The
    // bytes ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be U+110000, one past
    // the last code point. 1e-400 is too small for a double and becomes 0, which is no error.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"pretty object", "{\n  \"a b\" : [ 1 ,\t2 ],\r\n  \"c\": { }, \"d\": []\n}\n"},
        {"the last of a key given twice", R"({"a": 1, "b": 2, "a": [3]})"},
        {"literals", "[true, false, null]"},
        {"short escapes", R"(["\" \\ \/ \b \f \n \r \t", "x \" y"])"},
        {"a \\u escape and a surrogate pair", R"(["\u00e9", "\ud83d\ude00"])"},
        {"a lone surrogate", R"(["\ud83d"])"},
        {"an unknown escape", R"(["\x"])"},
        {"UTF-8 of every length", "[\"é 中 😀 \U0010FFFF\"]"},
        {"a stray continuation byte", "[\"\x80\"]"},
        {"an overlong form", "[\"\xC0\xAF\"]"},
        {"an encoded surrogate", "[\"\xED\xA0\x80\"]"},
        {"beyond U+10FFFF", "[\"\xF4\x90\x80\x80\"]"},
        {"a cut sequence at the end", "[\"\xE4\xB8"},
        {"a control character in a string", "[\"a\tb\"]"},
        {"integers", "[0, -0, 7, -7, 9223372036854775807, -9223372036854775808]"},
        {"an integer only unsigned holds", "[18446744073709551615]"},
        {"integers beyond 64 bits", "[18446744073709551616, -9223372036854775809]"},
        {"fractions and exponents", "[1.5, -0.25, 1e3, 1E-3, 2.5e+2, -0.0, 1e-400]"},
        {"a fraction of seventy digits", "[0." + std::string(69, '3') + "]"},
        {"doubles read as the nearest", "[0.1, 2.2250738585072014e-308, 1.7976931348623157e308, 5e-324]"},
        {"malformed numbers", "[01]"},
        {"a point without digits", "[1.]"},
        {"a leading point", "[.5]"},
        {"a bare sign", "[-]"},
        {"an exponent without digits", "[1e]"},
        {"numbers side by side", "[1 2]"},
        {"a cut word", "[tru]"},
        {"a trailing comma", "[1,]"},
        {"a trailing comma in an object", R"({"a": 1,})"},
        {"a key that is not a string", "{a: 1}"},
        {"a missing colon", R"({"a" 1})"},
        {"text after the value", "{} x"},
        {"a byte-order mark", "\xEF\xBB\xBF[1]"},
        {"other control characters between tokens", "[1,\f2]"},
        {"an open string", "{\"a\": \"b  c"},
        {"an open list", "[1, [2"},
        {"a syntax error on line 3", "{\n \"a\": 1,\n \"b\" 2\n}"},
        {"spacing only", " \n "},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = ReadJson(c.text);
        std::string error;
        nlohmann::json expected;
        try {
            expected = nlohmann::json::parse(c.text);
        } catch (const nlohmann::json::parse_error& e) {
            error = e.what();
            // The general parser ends its message with the text it last read; the reader leaves
            // that out, so it is cut off before comparing.
            if (auto cut = error.find("; last read:"); cut != std::string::npos) error.erase(cut);
        } catch (const nlohmann::json::out_of_range&) {
            // Here the reader has a wording of its own, so the general parser's message is not
            // used.
            error = "a number too large to read";
        }
        EXPECT_EQ(read.error, error);
        // When the general parser throws, expected stays null, so this also checks that a failed
        // read gives no partial value.
        EXPECT_EQ(read.value, expected);
        EXPECT_EQ(Kinds(read.value), Kinds(expected));
    }
}

}  // namespace
