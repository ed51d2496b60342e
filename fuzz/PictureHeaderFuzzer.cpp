// The picture-header reader and the text cut, which size what a pack hands the game before
// anything is decoded or drawn. A PNG's size must be the header's own bytes; a cut text must
// be a prefix of at most the limit that never ends inside a character.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ContentLimits.h"

namespace {

uint32_t Big32(std::string_view s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    if (auto header = engine::ReadPictureHeader(file)) {
        if (header->format == engine::PictureHeader::Format::Png &&
            (size < 24 || header->width != Big32(file, 16) || header->height != Big32(file, 20)))
            __builtin_trap();
        if (header->format == engine::PictureHeader::Format::Jpeg && (size < 2 || data[0] != 0xFF || data[1] != 0xD8))
            __builtin_trap();
    }
    const std::string_view cut = engine::CutText(file);
    if (cut.size() > engine::kMaxTextBytes || file.substr(0, cut.size()) != cut) __builtin_trap();
    if (size <= engine::kMaxTextBytes && cut.size() != size) __builtin_trap();
    // Cut short only to step back over the rest of one character (at most three bytes).
    if (cut.size() < size && cut.size() + 3 < engine::kMaxTextBytes) __builtin_trap();
    if (cut.size() < size && Continuation(file[cut.size()]) && cut.size() + 3 != engine::kMaxTextBytes) __builtin_trap();
    return 0;
}
