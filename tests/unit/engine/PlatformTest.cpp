/*
 * Checks the two functions that turn system language settings into something the engine can switch
 * on. One reduces a POSIX locale name to a language tag, the other sorts a tag into a
 * SystemLanguage value. The tables meet in the middle: "zh_TW.UTF-8" becomes "zh-Hant", which the
 * first table classifies as ChineseTraditional.
 */
#include <gtest/gtest.h>

#include "engine/Platform.h"

namespace {

using engine::ClassifyLanguage;
using engine::LanguageTagFromLocale;
using engine::SystemLanguage;

// Case and the choice of '-' or '_' don't matter. A script subtag outranks the region, so
// "zh-hant-CN" is Traditional although "zh-CN" is Simplified; a bare "zh" stays undecided as
// Chinese.
TEST(PlatformTest, ClassifyLanguageTags) {
    const struct {
        const char* tag;
        SystemLanguage expected;
    } cases[] = {
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh-CN", SystemLanguage::ChineseSimplified},
        {"zh-SG", SystemLanguage::ChineseSimplified},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"ZH-hans", SystemLanguage::ChineseSimplified},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh-TW", SystemLanguage::ChineseTraditional},
        {"zh-HK", SystemLanguage::ChineseTraditional},
        {"zh-MO", SystemLanguage::ChineseTraditional},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-hant-CN", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"ZH", SystemLanguage::Chinese},
        {"ja", SystemLanguage::Japanese},
        {"ja-JP", SystemLanguage::Japanese},
        {"ru_RU", SystemLanguage::Russian},
        {"en", SystemLanguage::English},
        {"en-GB", SystemLanguage::English},
        {"EN_us", SystemLanguage::English},
        {"de-DE", SystemLanguage::Other},
        {"zu", SystemLanguage::Other},
        {"", SystemLanguage::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyLanguage(c.tag), c.expected) << c.tag;
}

// Codeset and modifier are dropped, so "sr_RS.UTF-8@latin" gives "sr-RS". Chinese regions turn
// into scripts, and "C", "POSIX" and an empty name fall back to "en".
TEST(PlatformTest, LanguageTagFromLocale) {
    const struct {
        const char* locale;
        const char* tag;
    } cases[] = {
        {"zh_TW.UTF-8", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"zh_MO.UTF-8", "zh-Hant"},
        {"zh_CN.UTF-8", "zh-Hans"},
        {"zh_SG.GB2312", "zh-Hans"},
        {"zh", "zh"},
        {"en_US.UTF-8", "en-US"},
        {"ja_JP", "ja-JP"},
        {"ru_RU.KOI8-R", "ru-RU"},
        {"de_DE@euro", "de-DE"},
        {"sr_RS.UTF-8@latin", "sr-RS"},
        {"fr", "fr"},
        {"C", "en"},
        {"C.UTF-8", "en"},
        {"POSIX", "en"},
        {"", "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageTagFromLocale(c.locale), c.tag) << c.locale;
}

}  // namespace
