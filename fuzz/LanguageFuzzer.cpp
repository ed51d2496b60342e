// The language-file reader. Whatever the text, no key may hold a line feed or an "=",
// and no text a line feed or an "=" (the reader cuts at the first and the second).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora::LocalizationManager dictionary;
    dictionary.AddEntries(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [key, text] : dictionary.dic) {
        if (key.find_first_of("\n=") != std::string::npos) __builtin_trap();
        if (text.find_first_of("\n=") != std::string::npos) __builtin_trap();
    }
    return 0;
}
