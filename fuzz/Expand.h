#pragma once
// Inputs that start with 0xFE are written in runs, so that a few mutated bytes can stand for
// a text far larger than libFuzzer would ever grow by itself (a value nested 200,000 deep).
// After the marker: a byte n below 0x80 copies the next n bytes; a byte n from 0x80 repeats
// the byte b after the next two ((n & 0x7f) << 16 | b1 << 8 | b2) times. A run of "[" or "{"
// (the latter written as {"": so each level is a valid object) also queues as many closers,
// which end the text, so a mutated count still gives balanced brackets. Other inputs are
// taken as they are. The text is capped at a few megabytes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

inline std::string Expand(const uint8_t* data, size_t size) {
    if (size == 0 || data[0] != 0xFE) return std::string(reinterpret_cast<const char*>(data), size);
    constexpr size_t kCap = 4 << 20;
    std::string out, closers;
    for (size_t i = 1; i < size && out.size() + closers.size() < kCap;) {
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
        const size_t unit = b == '{' ? 5 : b == '[' ? 2 : 1;
        const size_t room = (kCap - out.size() - closers.size()) / unit;
        if (count > room) count = room;
        if (b == '{') {
            for (size_t k = 0; k < count; ++k) out += "{\"\":";
            closers.append(count, '}');
        } else if (b == '[') {
            out.append(count, '[');
            closers.append(count, ']');
        } else {
            out.append(count, b);
        }
    }
    out.append(closers.rbegin(), closers.rend());
    return out;
}

}  // namespace fuzz
