#include "engine/JsonRead.h"

#include <cstring>
#include <new>

namespace engine {

using nlohmann::json;

// The depth is checked in this pass of our own: the parser's callback form costs time
// quadratic in a list's length (each value it ends looks through its parent for discarded ones).
std::optional<std::string> CompactJson(std::string_view text) {
    std::string out(text.size(), '\0');
    char* w = out.data();
    const char* p = text.data();
    const char* const end = p + text.size();
    int depth = 0;
    // Whether the last character kept ends a number or a word, which a following one would join.
    bool inWord = false, spaced = false;
    while (p < end) {
        const char c = *p;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            spaced = true;
            ++p;
            continue;
        }
        const bool structural = c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':' || c == '"';
        if (spaced && inWord && !structural) *w++ = ' ';
        spaced = false;
        inWord = !structural;
        if (c == '"') {
            // The string whole, as written: up to the first quote after an even run of backslashes.
            const char* q = p + 1;
            for (;;) {
                q = static_cast<const char*>(std::memchr(q, '"', static_cast<size_t>(end - q)));
                if (!q) {
                    q = end;
                    break;
                }
                const char* b = q;
                while (b > p + 1 && b[-1] == '\\') --b;
                ++q;
                if ((q - 1 - b) % 2 == 0) break;
            }
            std::memcpy(w, p, static_cast<size_t>(q - p));
            w += q - p;
            p = q;
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth > kJsonMaxDepth) return std::nullopt;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        *w++ = c;
        ++p;
    }
    out.resize(static_cast<size_t>(w - out.data()));
    return out;
}

JsonReadResult ReadJson(std::string_view text) {
    JsonReadResult out;
    try {
        std::optional<std::string> compact = CompactJson(text);
        if (!compact) {
            out.error = "lists and objects nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
            return out;
        }
        try {
            out.value = json::parse(*compact);
        } catch (const json::parse_error&) {
            // Read again as written, for the error's line and column.
            out.value = json::parse(text);
        }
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
