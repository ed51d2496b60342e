#include <gtest/gtest.h>

#include <string>

#include "engine/JsonRead.h"

namespace {

using engine::ReadJson;

std::string Lists(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = ReadJson(c.text);
        EXPECT_EQ(read.ok(), c.ok) << read.error;
        EXPECT_FALSE(read.outOfMemory);
        if (c.ok) {
            EXPECT_EQ(read.value, nlohmann::json::parse(c.text));
        } else {
            EXPECT_TRUE(read.value.is_null());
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
    for (const char* text : {"1e400", R"({"a": [1, -1e999]})"}) {
        auto read = ReadJson(text);
        EXPECT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.error, "a number too large to read") << text;
        EXPECT_TRUE(read.value.is_null()) << text;
    }
}

// The parser reads what it is given character by character, so the reader hands it the text
// without its spacing; whatever it reads, it must read as the text as written.
TEST(JsonRead, SpacingDroppedReadsAsTheTextAsWritten) {
    const struct {
        const char* name;
        std::string text;
        std::string compact;
    } cases[] = {
        {"pretty object", "{\n  \"a b\" : [ 1 ,\t2 ],\r\n  \"c\": { }\n}\n", R"({"a b":[1,2],"c":{}})"},
        {"spaces and escaped quotes in strings", R"([ "x \" y ", "\\", " \u0020 " ])", R"(["x \" y ","\\"," \u0020 "])"},
        {"numbers kept apart", "[1 2]", "[1 2]"},
        {"a word kept apart", "[tr  ue]", "[tr ue]"},
        {"a sign kept apart", "[1 -\n2]", "[1 - 2]"},
        {"strings side by side", R"(["a" "b"])", R"(["a""b"])"},
        {"other control characters stay", "[1,\f2]", "[1,\f2]"},
        {"an open string", "{\"a\": \"b  c", "{\"a\":\"b  c"},
        {"a syntax error on line 3", "{\n \"a\": 1,\n \"b\" 2\n}", "{\"a\":1,\"b\"2}"},
        {"spacing only", " \n ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::CompactJson(c.text), c.compact);
        auto read = ReadJson(c.text);
        std::string error;
        nlohmann::json expected;
        try {
            expected = nlohmann::json::parse(c.text);
        } catch (const nlohmann::json::parse_error& e) {
            error = e.what();
            if (auto cut = error.find("; last read:"); cut != std::string::npos) error.erase(cut);
        }
        EXPECT_EQ(read.error, error);
        EXPECT_EQ(read.value, expected);
    }
    EXPECT_EQ(engine::CompactJson(Lists(engine::kJsonMaxDepth + 1)), std::nullopt);
}

}  // namespace
