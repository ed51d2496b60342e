/*
 * Feeds hand-built bytes to the picture header reader and texts around the size limit to the
 * cutter, comparing the results with values worked out from those bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ContentLimits.h"

namespace {

using engine::PictureHeader;
using Format = engine::PictureHeader::Format;

// Takes ints so that values above 127 need no cast in the lists, and keeps zero bytes, which would
// end a plain string literal.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

TEST(ContentLimits, APicturesSizeIsReadFromItsHeader) {
    // The explicit length 16 keeps the literal's zero bytes. Sizes are big-endian: 0x7530 is 30000
    // wide and 0x0102 is 258 high.
    const std::string png =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + Bytes({0, 0, 0x75, 0x30, 0, 0, 0x01, 0x02, 8, 6, 0, 0, 0});
    // A JPEG's frame header comes after other segments (here a JFIF one and a fill byte);
    // its height precedes its width.
    const std::string app0 = Bytes({0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F'});
    // The length 11 counts itself but not the two marker bytes. 0x0320 is the height, 800, and
    // 0x0258 the width, 600.
    const std::string sof2 = Bytes({0xFF, 0xC2, 0, 11, 8, 0x03, 0x20, 0x02, 0x58, 1, 1, 0x11, 0});
    const std::string jpeg = Bytes({0xFF, 0xD8}) + app0 + Bytes({0xFF}) + sof2;
    const struct {
        const char* what;
        std::string file;
        std::optional<PictureHeader> header;
    } rows[] = {
        {"a PNG", png, PictureHeader{Format::Png, 30000, 258}},
        {"a JPEG", jpeg, PictureHeader{Format::Jpeg, 600, 800}},
        {"a JPEG whose pixels begin before any frame header",
         Bytes({0xFF, 0xD8}) + app0 + Bytes({0xFF, 0xDA, 0, 2}) + sof2, std::nullopt},
        {"a JPEG cut inside its frame header", jpeg.substr(0, jpeg.size() - 6), std::nullopt},
        {"a PNG cut inside its header chunk", png.substr(0, 20), std::nullopt},
        {"a GIF", "GIF89a\x10\x00\x10\x00", std::nullopt},
    };
    // The cut rows stop between the two sizes: the JPEG after its height, the PNG after its width.
    for (const auto& r : rows) {
        auto h = engine::ReadPictureHeader(r.file);
        ASSERT_EQ(h.has_value(), r.header.has_value()) << r.what;
        if (!h) continue;
        EXPECT_EQ(h->format, r.header->format) << r.what;
        EXPECT_EQ(h->width, r.header->width) << r.what;
        EXPECT_EQ(h->height, r.header->height) << r.what;
    }
}

TEST(ContentLimits, ALongTextIsCutAtACharacter) {
    const size_t limit = engine::kMaxTextBytes;
    EXPECT_EQ(engine::CutText(std::string(limit, 'a')).size(), limit);
    EXPECT_EQ(engine::CutText(std::string(limit + 1, 'a')).size(), limit);
    // A three-byte character across the limit goes whole.
    const std::string across = std::string(limit - 1, 'a') + "很" + "b";
    // The character would begin at the last allowed byte, so the result is one byte shorter than
    // the limit.
    EXPECT_EQ(engine::CutText(across), std::string(limit - 1, 'a'));
    // Here the character ends exactly at the limit and stays; only the b is dropped.
    const std::string after = std::string(limit - 3, 'a') + "很" + "b";
    EXPECT_EQ(engine::CutText(after), std::string(limit - 3, 'a') + "很");
}

}  // namespace
