#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "frontend/sdl/drawing/FontFinder.h"
#include "frontend/sdl/SdlHandles.h"
#include "support/TempDir.h"

namespace {

// Plain sans-serif has no Chinese here; the face found for the language must really draw it.
TEST(FontFinder, TheFaceFoundForChineseHasChineseGlyphs) {
    auto face = velmora::sdl::FindFont("zh-cn");
    ASSERT_TRUE(face.has_value());
    EXPECT_TRUE(face->coversLanguage) << face->file;
    ASSERT_EQ(TTF_Init(), 0);
    {
        velmora::sdl::FontPtr font(TTF_OpenFontIndex(face->file.string().c_str(), 16, face->index));
        ASSERT_NE(font, nullptr) << face->file;
        for (char32_t c : std::u32string_view(U"很久以前，。A"))
            EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), c)) << static_cast<unsigned>(c);
    }
    TTF_Quit();
}

}  // namespace

namespace {

// A face that covers the language is remembered; what is remembered is trusted only while
// its file exists, and a memo that does not read is asked again.
TEST(FontFinder, TheChosenFaceIsRememberedWhileItsFileExists) {
    testing_support::TempDir tmp;
    auto asked = velmora::sdl::FindFont("zh-cn", tmp.path());
    ASSERT_TRUE(asked && asked->coversLanguage);
    std::filesystem::path memo = tmp.path() / "font-zh_cn";
    ASSERT_TRUE(std::filesystem::exists(memo));

    // A fake font file stands for "remembered": fontconfig would never pick it.
    std::filesystem::path fake = tmp.path() / "fake.ttf";
    std::ofstream(fake) << "x";
    std::ofstream(memo, std::ios::trunc) << "3 " << fake.string() << "\n";
    auto recalled = velmora::sdl::FindFont("zh-cn", tmp.path());
    ASSERT_TRUE(recalled);
    EXPECT_EQ(recalled->file, fake);
    EXPECT_EQ(recalled->index, 3);

    const char* stale[] = {"0 /no/such/font.ttf\n", "garbage", "-1 /usr\n", "0 relative/font.ttf\n", ""};
    for (const char* text : stale) {
        std::ofstream(memo, std::ios::trunc) << text;
        auto again = velmora::sdl::FindFont("zh-cn", tmp.path());
        ASSERT_TRUE(again) << text;
        EXPECT_EQ(again->file, asked->file) << text;
    }
}

}  // namespace
