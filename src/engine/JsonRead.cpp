#include "engine/JsonRead.h"

#include <new>

namespace engine {

namespace {

using nlohmann::json;

// Whether lists and objects nest deeper than the bound anywhere outside strings. A pass of
// its own: the parser's callback form costs time quadratic in a list's length (each value
// it ends looks through its parent for discarded ones).
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kJsonMaxDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

JsonReadResult ReadJson(std::string_view text) {
    JsonReadResult out;
    if (NestsTooDeep(text)) {
        out.error = "lists and objects nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
        return out;
    }
    try {
        out.value = json::parse(text);
    } catch (const json::parse_error& e) {
        // The parser's message ends with the bytes it last read; the position is enough.
        std::string what = e.what();
        if (auto cut = what.find("; last read:"); cut != std::string::npos) what.erase(cut);
        out.error = std::move(what);
    } catch (const json::exception&) {
        // A number beyond what a double holds ("1e400"): the parser's other refusal, whose
        // message would quote the file.
        out.error = "a number too large to read";
    } catch (const std::bad_alloc&) {
        out.error = "out of memory";
        out.outOfMemory = true;
    }
    if (!out.ok()) out.value = nullptr;
    return out;
}

std::string JsonKind(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a flag";
        case json::value_t::string:
            return "a string";
        case json::value_t::number_float:
            return "a fraction";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

}  // namespace engine
