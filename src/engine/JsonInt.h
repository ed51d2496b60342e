#pragma once
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {

// A JSON integer that fits 32 bits; nullopt for anything else (a fraction, a string, a
// number out of range).
inline std::optional<int> JsonInt32(const nlohmann::json& v) {
    constexpr auto lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < lo || i > hi) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace engine
