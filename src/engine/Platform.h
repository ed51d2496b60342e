#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class SystemLanguage { Chinese, ChineseSimplified, ChineseTraditional, Japanese, Russian, English, Other };

// "zh-Hans", "zh_CN", "zh" → Chinese (Simplified) or Chinese; "zh-Hant", "zh_TW", "zh_HK",
// "zh-MO" → Chinese (Traditional); "ja…" → Japanese; "ru…" → Russian; "en…" → English;
// anything else → Other.
SystemLanguage ClassifyLanguage(std::string_view tag);
// The language tag of a POSIX locale string ("zh_TW.UTF-8" → "zh-Hant", "C" → "en").
std::string LanguageTagFromLocale(std::string_view locale);

// What the device offers the game besides drawing and input.
class Platform {
public:
    virtual ~Platform() = default;
    virtual std::string systemLanguageTag() const = 0;
    SystemLanguage systemLanguage() const { return ClassifyLanguage(systemLanguageTag()); }
    virtual Vec2 screenSize() const = 0;
    // Opens a web address in the user's browser (headless: recorded only). One that does not
    // open (refused, no program to open it, that program failing) is told, then or later,
    // through TakeFailedOpens.
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual bool quitRequested() const = 0;

    // The addresses that did not open since the last call, oldest first.
    std::vector<std::string> TakeFailedOpens() { return std::exchange(failedOpens_, {}); }

    // The name the window goes by (the game's, in the player's language); empty until the
    // game gives one. A window front end shows it as it changes.
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& title() const { return title_; }

protected:
    void OpenFailed(std::string url) { failedOpens_.push_back(std::move(url)); }

private:
    std::vector<std::string> failedOpens_;
    std::string title_;
};

}  // namespace engine
