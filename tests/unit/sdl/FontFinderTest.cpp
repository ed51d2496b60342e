#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string_view>

#include "frontend/sdl/FontFinder.h"
#include "frontend/sdl/SdlHandles.h"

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
