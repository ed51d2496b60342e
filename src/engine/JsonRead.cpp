#include "engine/JsonRead.h"

#include <new>

namespace engine {

namespace {

using nlohmann::json;

struct TooDeep {};

}  // namespace

JsonReadResult ReadJson(std::string_view text) {
    JsonReadResult out;
    // The depth handed to the callback counts the containers around the one starting.
    const json::parser_callback_t bound = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kJsonMaxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        out.value = json::parse(text, bound);
    } catch (const TooDeep&) {
        out.error = "lists and objects nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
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
