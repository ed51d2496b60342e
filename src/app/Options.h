#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HostActivity.h"
#include "engine/Math.h"

namespace velmora::app {

struct Options {
    bool headless = false;
    std::optional<std::string> script;  // "-": standard input
    std::filesystem::path dataDir;
    std::filesystem::path assets;
    std::vector<std::filesystem::path> packs;  // the first given is searched first
    engine::Vec2 screen{640, 1136};
    std::string systemLanguage;  // a language tag such as "zh-Hans" or "en"
    uint64_t seed = 0;
    bool devKeys = false;
    bool verbose = false;  // the player's window logs debug and info lines too
    bool analytics = true;  // --no-analytics turns the reports off
    bool assetsGiven = false;  // else the installed program's share folder may serve

    // The window (ignored with --headless).
    bool fullscreen = false;
    std::optional<engine::Vec2> window;               // window size; default fitted to the desktop
    std::optional<std::filesystem::path> font;        // instead of the font fontconfig finds
    std::optional<std::filesystem::path> screenshot;  // the last frame of a script, as a PNG
    std::filesystem::path cacheDir;                   // empty: nothing kept between runs
    bool cacheDirGiven = false;

    // The host activity: --host and --host-reward.
    engine::HostKind host = engine::HostKind::Desktop;
    bool hostRewards = true;  // the desktop host's watched video sends its reward

    // Everything but the host, which the caller makes (MakeHost) and hands in, since it
    // outlives the engines of a run.
    engine::EngineOptions engineOptions() const;
};

// What the command line asks for: run the game, or print something and leave.
struct ParsedCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    Options options;
    std::string error;  // for Action::Error, without the program name
};

// Reads the environment: XDG_DATA_HOME, XDG_CACHE_HOME, HOME, LC_ALL, LC_MESSAGES, LANG.
using GetEnv = std::function<const char*(const char*)>;

// Parses the arguments after the program name and fills in the defaults. Touches no
// file: folders are checked by PrepareFolders.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, const GetEnv& getenv = {});

// Creates the data folder when it is missing and checks that the assets and every pack
// are folders. Returns the problem, or nullopt when all is well.
std::optional<std::string> PrepareFolders(const Options& options);

// The assets of an installed program: <prefix>/share/velmora beside <prefix>/bin/velmora,
// when that folder exists.
std::optional<std::filesystem::path> InstalledAssets(const std::filesystem::path& executable);

std::string UsageText();

// An option as --help shows it: its name and the word for its value (empty for a flag).
struct CommandLineOption {
    std::string name;
    std::string argument;
};
// Every option the command line takes, in the order of --help.
std::vector<CommandLineOption> CommandLineOptions();
std::string VersionText();

// What a kept first frame was drawn from besides the window's pixel size: the screen, the
// language, the assets and packs (their layout and text files as they are now) and this build.
std::string FirstFrameIdentity(const Options& options);

// Exit code of a bad command line.
inline constexpr int kUsageExitCode = 2;

}  // namespace velmora::app
