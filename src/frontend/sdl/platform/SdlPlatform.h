#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"

namespace velmora::sdl {

// The platform of the desktop window: the language and screen size the command line gave,
// quitting, and web addresses opened in the user's browser through xdg-open.
class SdlPlatform : public engine::Platform {
public:
    // opener: the program that opens an address (given it as its one argument), found on PATH.
    SdlPlatform(std::string languageTag, engine::Vec2 screenSize, engine::Log& log, std::string opener = "xdg-open");
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    std::string systemLanguageTag() const override { return languageTag_; }
    engine::Vec2 screenSize() const override { return screenSize_; }
    // Only http and https addresses are opened; anything else is refused with a log line.
    void OpenURL(const std::string& url) override;
    // In the browser a page cannot close itself: it leaves as the browser's back would, and
    // the game runs on should nothing lie behind it.
    void Quit() override;
    bool quitRequested() const override { return quit_; }
    void ResetQuit() { quit_ = false; }

    // Collects openers that have finished, without waiting; once a frame or so. One that
    // failed (an exit code, a signal) is a failed open.
    void Reap();
    size_t running() const { return children_.size(); }
    // Every address handed over, opened or refused (the runner's `opened`).
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::string languageTag_;
    engine::Vec2 screenSize_;
    engine::Log& log_;
    std::string opener_;
    struct Child {
        pid_t pid;
        std::string url;
    };
    std::vector<Child> children_;
    std::vector<std::string> opened_;
    bool quit_ = false;
};

// True for an address the browser may be handed: http:// or https:// (any case) and more.
bool IsWebAddress(const std::string& url);

}  // namespace velmora::sdl
