#pragma once
// Inputs that start with 0xFE are written in runs, so that a few mutated bytes can stand for
// a value nested far deeper than libFuzzer would ever grow by itself (200,000 levels).
// After the marker: a byte n below 0x80 copies the next n bytes; a byte n from 0x80 repeats
// the byte b after the next two ((n & 0x7f) << 16 | b1 << 8 | b2) times. A run of "[" or "{"
// (the latter written as {"": so each level is a valid object) also queues as many closers,
// which end the text, so a mutated count still gives balanced brackets. Other inputs are
// taken as they are.
//
// Only depth needs the length: nesting runs fill up to kNestCap bytes, while runs of any other
// byte add at most kRepeatCap bytes in all (as long as an input libFuzzer writes by itself,
// and past what a number, a string or a run of spaces needs to reach every branch). A
// mutated count is mostly large, and megabytes of line breaks or digits going through both
// JSON parsers under the sanitizers cost up to a second an input (fuzz/README.md, Speed).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

inline constexpr size_t kNestCap = 1 << 20;
inline constexpr size_t kRepeatCap = 4096;

inline std::string Expand(const uint8_t* data, size_t size) {
    if (size == 0 || data[0] != 0xFE) return std::string(reinterpret_cast<const char*>(data), size);
    // One buffer for the whole text: the fresh pages of each regrowth cost more than the parse.
    std::string out;
    out.reserve(kNestCap + kRepeatCap + size);
    std::vector<std::pair<char, size_t>> closers;  // closing runs, innermost last
    size_t closing = 0, repeated = 0;
    for (size_t i = 1; i < size && out.size() + closing < kNestCap;) {
        uint8_t n = data[i++];
        if (n < 0x80) {
            size_t take = n < size - i ? n : size - i;
            out.append(reinterpret_cast<const char*>(data + i), take);
            i += take;
            continue;
        }
        if (i + 3 > size) break;
        size_t count = (static_cast<size_t>(n & 0x7f) << 16) | (static_cast<size_t>(data[i]) << 8) | data[i + 1];
        const char b = static_cast<char>(data[i + 2]);
        i += 3;
        if (b != '{' && b != '[') {
            count = std::min(count, kRepeatCap - repeated);
            repeated += count;
            out.append(count, b);
            continue;
        }
        const std::string_view level = b == '{' ? "{\"\":" : "[";
        count = std::min(count, (kNestCap - out.size() - closing) / (level.size() + 1));
        if (count == 0) continue;
        // Doubling what is written so far: a level at a time costs more than the parse.
        const size_t start = out.size(), length = count * level.size();
        out += level;
        while (out.size() - start < length) out.append(out, start, std::min(out.size() - start, length - (out.size() - start)));
        closers.emplace_back(b == '{' ? '}' : ']', count);
        closing += count;
    }
    for (auto run = closers.rbegin(); run != closers.rend(); ++run) out.append(run->second, run->first);
    return out;
}

}  // namespace fuzz
