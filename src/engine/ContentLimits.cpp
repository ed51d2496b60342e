#include "engine/ContentLimits.h"

#include <sstream>

namespace engine {

namespace {

uint32_t Big16(std::string_view s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 8 | static_cast<unsigned char>(s[at + 1]);
}

uint32_t Big32(std::string_view s, size_t at) { return Big16(s, at) << 16 | Big16(s, at + 2); }

std::optional<PictureHeader> JpegHeader(std::string_view f) {
    // Segments follow the start marker until a frame header gives the size.
    for (size_t at = 2; at + 4 <= f.size();) {
        if (static_cast<unsigned char>(f[at]) != 0xFF) return std::nullopt;
        const unsigned char marker = static_cast<unsigned char>(f[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        // Pixels or the end before any frame header: nothing to size.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
        const uint32_t length = Big16(f, at + 2);
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > f.size()) return std::nullopt;
            return PictureHeader{PictureHeader::Format::Jpeg, Big16(f, at + 7), Big16(f, at + 5)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::string PictureSizeProblem(double width, double height) {
    if (width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide) return {};
    std::ostringstream out;
    out << width << " x " << height << " pixels is beyond the limit of 1 to " << kMaxPictureSide << " pixels a side";
    return out.str();
}

std::optional<PictureHeader> ReadPictureHeader(std::string_view f) {
    // The header chunk comes first in every PNG.
    if (f.size() >= 24 && f.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) && f.substr(12, 4) == "IHDR")
        return PictureHeader{PictureHeader::Format::Png, Big32(f, 16), Big32(f, 20)};
    if (f.size() >= 2 && static_cast<unsigned char>(f[0]) == 0xFF && static_cast<unsigned char>(f[1]) == 0xD8)
        return JpegHeader(f);
    return std::nullopt;
}

std::string_view CutText(std::string_view text) {
    if (text.size() <= kMaxTextBytes) return text;
    size_t end = kMaxTextBytes;
    // Back to the first byte of a character (at most three continuation bytes).
    for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++k) --end;
    return text.substr(0, end);
}

}  // namespace engine
