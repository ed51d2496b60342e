/*
 * Hands web addresses to the user's browser and records the wish to quit. OpenURL starts the
 * opener program as a child process and returns without waiting, so a failed open may come to
 * light only later, when Reap finds the child finished. Refused addresses, failed starts and
 * failed openers all end in OpenFailed. Browser builds call the page's JavaScript instead and
 * start no child.
 */
#include "frontend/sdl/platform/SdlPlatform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
EM_JS(void, LeavePage, (), { if (Module.velmoraLeave) Module.velmoraLeave(); });
#endif
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <utility>

extern char** environ;

namespace velmora::sdl {

bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

SdlPlatform::SdlPlatform(std::string languageTag, engine::Vec2 screenSize, engine::Log& log, std::string opener)
    : languageTag_(std::move(languageTag)), screenSize_(screenSize), log_(log), opener_(std::move(opener)) {}

SdlPlatform::~SdlPlatform() { Reap(); }

void SdlPlatform::Quit() {
#ifdef __EMSCRIPTEN__
    LeavePage();
#else
    quit_ = true;
#endif
}

void SdlPlatform::OpenURL(const std::string& url) {
    opened_.push_back(url);
    Reap();
    if (!IsWebAddress(url)) {
        log_.Warning("not opening \"" + url + "\": only http and https addresses are opened");
        OpenFailed(url);
        return;
    }
#ifdef __EMSCRIPTEN__
    // In the browser: a new tab, and the game's page stays where it is.
    OpenInNewTab(url.c_str());
#else
    // The address is one argument and no shell sees it, so nothing in it is run.
    std::string program = opener_, address = url;
    // posix_spawnp takes pointers to non-const characters, hence the local copies, and needs the
    // closing null.
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value; errno is not used.
    if (int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)) {
        log_.Warning("cannot open " + url + ": " + program + ": " + std::strerror(error));
        OpenFailed(url);
        return;
    }
    children_.push_back({pid, url});
#endif
}

void SdlPlatform::Reap() {
    std::erase_if(children_, [this](const Child& child) {
        int status = 0;
        pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == 0) return false;
        // waitpid gave -1, so there is no status to read: the child is dropped without a report.
        if (done != child.pid) return true;
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            log_.Warning(opener_ + " failed to open an address (exit code " + std::to_string(WEXITSTATUS(status)) +
                         ")");
            OpenFailed(child.url);
        } else if (WIFSIGNALED(status)) {
            log_.Warning(opener_ + " failed to open an address (signal " + std::to_string(WTERMSIG(status)) + ")");
            OpenFailed(child.url);
        }
        return true;
    });
}

}  // namespace velmora::sdl
