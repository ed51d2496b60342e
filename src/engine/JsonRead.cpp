#include "engine/JsonRead.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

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

// A reader for the JSON our own files hold, several times faster on them than the general
// parser, which feeds its lexer one character at a time. It takes only text it is sure of and
// gives up on anything else (\u escapes, a byte-order mark, a number a double cannot hold,
// any mistake), which the general parser then reads as before, with its own error.
class FastReader {
public:
    explicit FastReader(std::string_view text) : p_(text.data()), end_(p_ + text.size()) {}

    bool Document(json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Value(json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                return Word("true", out, true);
            case 'f':
                return Word("false", out, false);
            case 'n':
                return Word("null", out, nullptr);
            default:
                return Number(out);
        }
    }

    template <class T>
    bool Word(std::string_view word, json& out, T value) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        out = value;
        return true;
    }

    bool Object(json& out, int depth) {
        if (depth > kJsonMaxDepth) return false;
        out = json::object();
        auto& object = *out.get_ptr<json::object_t*>();
        ++p_;
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            std::string key;
            if (p_ == end_ || *p_ != '"' || !String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            // A key given twice keeps its last value, as the general parser does.
            if (!Value(object[std::move(key)], depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool Array(json& out, int depth) {
        if (depth > kJsonMaxDepth) return false;
        out = json::array();
        auto& array = *out.get_ptr<json::array_t*>();
        ++p_;
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            if (!Value(array.emplace_back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    static bool Continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return c >= low && c <= high;
    }

    // The length of the well-formed UTF-8 sequence at p (Unicode's table 3-7, as the general
    // parser checks it), 0 when there is none.
    size_t Utf8(const char* p) const {
        const auto at = [&](size_t i) { return p + i < end_ ? static_cast<unsigned char>(p[i]) : 0; };
        const unsigned char c = at(0);
        if (c >= 0xC2 && c <= 0xDF) return Continuation(at(1)) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            const unsigned char low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
            return Continuation(at(1), low, high) && Continuation(at(2)) ? 3 : 0;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            const unsigned char low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
            return Continuation(at(1), low, high) && Continuation(at(2)) && Continuation(at(3)) ? 4 : 0;
        }
        return 0;
    }

    bool String(std::string& out) {
        ++p_;
        for (;;) {
            const char* run = p_;
            while (p_ < end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20) break;
                if (c < 0x80) {
                    ++p_;
                } else if (size_t n = Utf8(p_)) {
                    p_ += n;
                } else {
                    return false;
                }
            }
            out.append(run, static_cast<size_t>(p_ - run));
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            if (*p_ != '\\' || p_ + 1 == end_) return false;
            static constexpr std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
            const size_t k = from.find(p_[1]);
            if (k == std::string_view::npos) return false;
            out += to[k];
            p_ += 2;
        }
    }

    bool Digits() {
        const char* start = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ > start;
    }

    // JSON's number grammar; an integer is signed when negative and unsigned otherwise, and a
    // number is a double when it has a fraction or an exponent, as the general parser keeps them.
    bool Number(json& out) {
        const char* start = p_;
        if (*p_ == '-') ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0')
            ++p_;
        else if (!Digits())
            return false;
        bool integer = true;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (!Digits()) return false;
            integer = false;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digits()) return false;
            integer = false;
        }
        if (!integer) return Double(start, out);
        auto read = [&](auto value) {
            const auto [end, ec] = std::from_chars(start, p_, value);
            if (ec != std::errc() || end != p_) return false;
            out = value;
            return true;
        };
        return *start == '-' ? read(std::int64_t{0}) : read(std::uint64_t{0});
    }

    // strtod, as the general parser reads its doubles (and the browser's library has no
    // from_chars for them). A number too long, out of range or read otherwise by the locale
    // is left to the general parser.
    bool Double(const char* start, json& out) {
        char text[64];
        const auto size = static_cast<std::size_t>(p_ - start);
        if (size >= sizeof text) return false;
        std::memcpy(text, start, size);
        text[size] = '\0';
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(text, &end);
        if (errno == ERANGE || end != text + size) return false;
        out = value;
        return true;
    }

    const char* p_;
    const char* const end_;
};

}  // namespace

JsonReadResult ReadJson(std::string_view text) {
    JsonReadResult out;
    try {
        if (FastReader(text).Document(out.value)) return out;
    } catch (const std::bad_alloc&) {
        out.value = nullptr;
        out.error = "out of memory";
        out.outOfMemory = true;
        return out;
    }
    out.value = nullptr;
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

std::string NumberText(double v) {
    char text[40];
    // Whole numbers are written out in full while a double holds every one of them.
    if (std::abs(v) < 0x1p53 && v == std::trunc(v)) {
        std::snprintf(text, sizeof text, "%.0f", v);
        return text;
    }
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    // "1e+300" and "1e-07" as a file writes them: "1e300", "1e-7".
    std::string s = text;
    if (size_t at = s.find('e'); at != std::string::npos) {
        ++at;
        if (s[at] == '+')
            s.erase(at, 1);
        else if (s[at] == '-')
            ++at;
        while (at + 1 < s.size() && s[at] == '0') s.erase(at, 1);
    }
    return s;
}

}  // namespace engine
