// The JSON reader against the general parser: our own reader takes what it is sure of and
// hands the rest on, so for any text both must agree on the value, its kinds and the error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "Expand.h"
#include "engine/JsonRead.h"

namespace {

// Equal values of another kind (an unsigned 7 and a signed 7) compare equal.
bool SameKinds(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameKinds(a[i], b[i])) return false;
    } else if (a.is_object()) {
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !SameKinds(*i, *j)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Expand(data, size);
    const engine::JsonReadResult read = engine::ReadJson(text);
    if (read.outOfMemory) return 0;
    // Deeper than the bound the general parser is not asked: it would recurse on the result.
    if (read.error.find("nested deeper than") != std::string::npos) return 0;
    nlohmann::json expected;
    bool ok = true;
    try {
        expected = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        ok = false;
    }
    if (ok != read.ok()) std::abort();
    if (ok && (read.value != expected || !SameKinds(read.value, expected))) std::abort();
    return 0;
}
