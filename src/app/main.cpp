#include <time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessRunnerHost.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/SdlRunnerHost.h"
#include "app/Game.h"
#include "engine/HostActivity.h"
#include "frontend/headless/HeadlessPlatform.h"
#include "frontend/sdl/drawing/KeptFolders.h"
#include "frontend/sdl/platform/SdlApp.h"
#include "frontend/sdl/SdlLibrary.h"
#include "frontend/sdl/platform/SdlPlatform.h"
#include "frontend/sdl/platform/SdlWindow.h"

namespace {

using velmora::app::Options;

// Opens the script of --script into `file` (or standard input for "-"); returns the problem.
std::optional<std::string> OpenScript(const std::string& name, std::ifstream& file, std::istream*& script) {
    script = &std::cin;
    if (name == "-") return std::nullopt;
    // A folder opens and then reads as an empty script; say what it is instead.
    std::error_code ec;
    auto type = std::filesystem::status(name, ec).type();
    if (type == std::filesystem::file_type::directory) return "the script " + name + " is a folder";
    if (!ec && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::fifo)
        return "the script " + name + " is not a regular file or a pipe (- reads standard input)";
    file.open(name);
    if (!file) return "cannot read the script " + name;
    script = &file;
    return std::nullopt;
}

// Large pictures are made aside: on a thread, or in the browser in slices of the loop.
velmora::sdl::DrawOptions Drawing(const Options& options) {
    return {.font = options.font, .cache = options.cacheDir, .background = true, .shipped = true};
}

int RunScriptInWindow(const Options& options, const engine::EngineOptions& engineOptions, std::istream& script) {
    engine::Log log;
    velmora::sdl::SdlPlatform platform(options.systemLanguage, options.screen, log);
    velmora::sdl::WindowSettings settings;
    settings.screen = options.screen;
    // One window pixel a screen pixel unless told otherwise, so a screenshot shows the screen.
    settings.size = options.window ? *options.window : options.screen;
    settings.fullscreen = options.fullscreen;
    settings.vsync = false;
    auto window = velmora::sdl::SdlWindow::Open(settings, log);
    if (!window) return 1;
    velmora::sdl::KeptFoldersPruner pruner(options.cacheDir);
    velmora::app::SdlRunnerHost host(platform, *window, Drawing(options), options.screenshot.has_value());
    velmora::app::ScriptRunner runner(engineOptions, log, platform, host, std::cout, std::cerr);
    int code = runner.Run(script);
    // The script is done: its exit waits neither for the sound device to close nor (see
    // TextureCache) for a raster under way.
    host.KeepSoundUntilExit(log);
    if (code == 0 && options.screenshot) {
        if (auto problem = host.SaveLastFrame(*options.screenshot)) {
            std::cerr << "velmora: --screenshot: " << *problem << '\n';
            return 1;
        }
    }
    return code;
}

// A player's terminal shows what went wrong, unless asked for more; the browser's console
// is a developer's.
engine::Log PlayersLog([[maybe_unused]] const Options& options) {
    engine::Log log;
#ifndef __EMSCRIPTEN__
    if (!options.verbose) log.SetMinimumLevel(engine::LogLevel::Warning);
#endif
    return log;
}

// What a player's run holds. On the heap: in the browser the page outlives Play.
struct Playing {
    Playing(const Options& options, const engine::EngineOptions& engineOptions)
        : log(PlayersLog(options)),
          platform(options.systemLanguage, options.screen, log),
          session(engineOptions, log, platform) {}
    engine::Log log;
    velmora::sdl::SdlPlatform platform;
    velmora::app::GameSession session;
    std::unique_ptr<velmora::sdl::SdlWindow> window;
    std::optional<velmora::sdl::KeptFrame> kept;
    std::optional<velmora::sdl::SdlApp> app;
    std::optional<velmora::sdl::KeptFoldersPruner> pruner;
};

int Play(const Options& options, const engine::EngineOptions& engineOptions,
         std::chrono::steady_clock::time_point started) {
    auto playing = std::make_unique<Playing>(options, engineOptions);
    engine::Log& log = playing->log;
    velmora::sdl::SdlPlatform& platform = playing->platform;
    velmora::app::GameSession& session = playing->session;
    // The window opens before the game starts, so that a frame kept by an earlier run of the
    // same shape is on screen meanwhile: its remembered state is read from the store's file.
    velmora::sdl::WindowSettings settings;
    settings.screen = options.screen;
    auto remembered = velmora::sdl::SdlApp::Remembered(engineOptions.PrefsFile());
    if (options.window) {
        settings.size = options.window;
    } else if (remembered) {
        settings.size = remembered->size;
        settings.shrinkToDesktop = true;
    }
    settings.fullscreen = options.fullscreen || (remembered && remembered->fullscreen);
    auto& window = playing->window = velmora::sdl::SdlWindow::Open(settings, log);
    if (!window) return 1;
#ifdef __EMSCRIPTEN__
    // The page keeps no first frame: its cache folder is in memory, and what the page keeps
    // of it across visits leaves the frame out (reading it back cost more than the start).
    const std::filesystem::path frameCache;
#else
    const std::filesystem::path& frameCache = options.cacheDir;
#endif
    auto& kept = playing->kept.emplace(frameCache, velmora::app::FirstFrameIdentity(options));
    // bench_first_frame asks for the moment the first frame (kept or drawn) is on screen.
    std::function<void()> onScreen;
    if (const char* fd = std::getenv("VELMORA_FIRST_FRAME_FD")) {
        int out = std::atoi(fd);
        onScreen = [out] {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            std::string ns = std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec) + "\n";
            if (write(out, ns.data(), ns.size()) < 0) return;
        };
    }
    if (kept.Present(*window, log) && onScreen) onScreen();
    // Once the kept frame is up: a warm start writes nothing, so would never prune.
    playing->pruner.emplace(options.cacheDir);
    if (!session.Start()) {
        std::cerr << "velmora: the scene layout " << velmora::kSceneLayout << " did not load\n";
        return 1;
    }
    velmora::sdl::SdlApp& app = playing->app.emplace(session.engine(), *window, platform, Drawing(options));
    app.CheckKeptFrame(&kept);
    if (!kept.presented()) app.OnFirstFrame(onScreen);
#ifdef __EMSCRIPTEN__
    // The browser runs the loop after main has returned; the run stays for the page's life.
    playing.release();
#endif
    app.Run(started);
    // The player has left and the window's state is saved: the exit waits for no sound device.
    app.KeepSoundUntilExit(log);
    session.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto started = std::chrono::steady_clock::now();
    // A reader that went away must show as a failed write the runner reports, not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    // Likewise a file-size limit (ulimit -f): a save beyond it fails and is retried.
    std::signal(SIGXFSZ, SIG_IGN);
    using velmora::app::ParsedCommandLine;
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = velmora::app::ParseCommandLine(args);
    switch (parsed.action) {
        case ParsedCommandLine::Action::Help:
            std::cout << velmora::app::UsageText();
            return 0;
        case ParsedCommandLine::Action::Version:
            std::cout << velmora::app::VersionText() << '\n';
            return 0;
        case ParsedCommandLine::Action::Error:
            std::cerr << "velmora: " << parsed.error << "\nTry 'velmora --help'.\n";
            return velmora::app::kUsageExitCode;
        case ParsedCommandLine::Action::Run:
            break;
    }
    Options& options = parsed.options;
    if (!options.assetsGiven) {
        std::error_code ec;
        auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec)
            if (auto installed = velmora::app::InstalledAssets(executable)) options.assets = *installed;
    }
    if (auto problem = velmora::app::PrepareFolders(options)) {
        std::cerr << "velmora: " << *problem << '\n';
        return velmora::app::kUsageExitCode;
    }

    std::ifstream file;
    std::istream* script = nullptr;
    if (options.script) {
        if (auto problem = OpenScript(*options.script, file, script)) {
            std::cerr << "velmora: " << *problem << '\n';
            return velmora::app::kUsageExitCode;
        }
    }
    // Like the platform, the host activity outlives the game's relaunches.
    std::unique_ptr<engine::HostActivity> hostActivity = engine::MakeHost(options.host, options.hostRewards);
    engine::EngineOptions engineOptions = options.engineOptions();
    engineOptions.host = hostActivity.get();
    // The window's front end needs SDL, which the program loads only now.
    if (!options.headless)
        if (auto problem = velmora::sdl::LoadSdl()) {
            std::cerr << "velmora: cannot open a window: " << *problem << '\n';
            return 1;
        }
    if (!options.headless)
        return script ? RunScriptInWindow(options, engineOptions, *script) : Play(options, engineOptions, started);

    engine::Log log;
    velmora::headless::HeadlessPlatform platform(options.systemLanguage, options.screen);
    velmora::app::HeadlessRunnerHost host(platform);
    velmora::app::ScriptRunner runner(engineOptions, log, platform, host, std::cout, std::cerr);
    return runner.Run(*script);
}
