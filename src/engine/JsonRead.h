#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// The deepest nesting of lists and objects a file may have. nlohmann parses and destroys
// without recursion, but printing, copying and comparing a value recurse once per level,
// so a hostile file a few hundred thousand levels deep would overflow the stack there.
inline constexpr int kJsonMaxDepth = 64;

struct JsonReadResult {
    nlohmann::json value;  // null on failure
    std::string error;     // empty on success; never quotes the text
    bool outOfMemory = false;
    bool ok() const { return error.empty(); }
};

// Parses one JSON value, refusing nesting deeper than kJsonMaxDepth. Every reader of a file
// goes through here, so a failure reads the same everywhere.
JsonReadResult ReadJson(std::string_view text);

// "a flag", "a list", ...: what a value is, for messages that must not print the value.
std::string JsonKind(const nlohmann::json& v);

// A number as a file would write it, for messages: "3000000000", "1e300", "-20.5" (the
// shortest text that reads back as the same number).
std::string NumberText(double v);

}  // namespace engine
