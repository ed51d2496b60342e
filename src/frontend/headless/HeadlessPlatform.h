#pragma once
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace velmora::headless {

// The platform of scripted runs: fixed language and screen, no browser. Addresses handed
// to the opener are only recorded; the owner keeps one platform across engine restarts so
// that the record goes on counting.
class HeadlessPlatform : public engine::Platform {
public:
    HeadlessPlatform(std::string languageTag, engine::Vec2 screenSize);

    std::string systemLanguageTag() const override { return languageTag_; }
    engine::Vec2 screenSize() const override { return screenSize_; }
    void OpenURL(const std::string& url) override {
        opened_.push_back(url);
        if (failOpens_) OpenFailed(url);
    }
    void Quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }

    const std::vector<std::string>& opened() const { return opened_; }
    // From now on every address is recorded and then fails, as on a desktop without a browser.
    void FailOpens(bool fail = true) { failOpens_ = fail; }
    // A relaunch starts without the previous run's quit request.
    void ResetQuit() { quit_ = false; }

private:
    std::string languageTag_;
    engine::Vec2 screenSize_;
    std::vector<std::string> opened_;
    bool quit_ = false;
    bool failOpens_ = false;
};

}  // namespace velmora::headless
