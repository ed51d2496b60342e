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

}  // namespace
