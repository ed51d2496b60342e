#include "app/Options.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "engine/Platform.h"

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "unknown"
#endif
#ifndef VELMORA_SOURCE_ASSETS
#define VELMORA_SOURCE_ASSETS "assets"
#endif

namespace velmora::app {

namespace {

template <class T>
bool ParseUnsigned(std::string_view s, T& out) {
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseScreen(std::string_view s, engine::Vec2& out) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    unsigned w = 0, h = 0;
    if (!ParseUnsigned(s.substr(0, x), w) || !ParseUnsigned(s.substr(x + 1), h)) return false;
    if (w == 0 || h == 0 || w > 100000 || h > 100000) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

std::string NonEmpty(const GetEnv& getenv, const char* name) {
    const char* v = getenv(name);
    return v ? std::string(v) : std::string();
}

std::filesystem::path DefaultDataDir(const GetEnv& getenv) {
    // Relative values are invalid for XDG variables and are ignored.
    std::filesystem::path xdg = NonEmpty(getenv, "XDG_DATA_HOME");
    if (xdg.is_absolute()) return xdg / "velmora";
    std::string home = NonEmpty(getenv, "HOME");
    if (home.empty()) return {};
    return std::filesystem::path(home) / ".local" / "share" / "velmora";
}

std::filesystem::path DefaultCacheDir(const GetEnv& getenv) {
    std::filesystem::path xdg = NonEmpty(getenv, "XDG_CACHE_HOME");
    if (xdg.is_absolute()) return xdg / "velmora";
    std::string home = NonEmpty(getenv, "HOME");
    if (home.empty()) return {};
    return std::filesystem::path(home) / ".cache" / "velmora";
}

std::string DefaultLanguage(const GetEnv& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = NonEmpty(getenv, name);
        if (!v.empty()) return engine::LanguageTagFromLocale(v);
    }
    return engine::LanguageTagFromLocale("C");
}

uint64_t ClockSeed() { return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()); }

// --host and --host-reward: the host activity the game talks to.
std::optional<std::string> ParseHostOption(const std::string& name, const std::optional<std::string>& v, Options& o) {
    if (name == "--host") {
        if (v == "none")
            o.host = engine::HostKind::None;
        else if (v == "record")
            o.host = engine::HostKind::Record;
        else if (v == "desktop")
            o.host = engine::HostKind::Desktop;
        else
            return v ? "--host: unknown host \"" + *v + "\" (none, desktop or record)"
                     : "--host needs a kind: none, desktop or record";
    } else {
        if (v == "never")
            o.hostRewards = false;
        else if (v == "watched")
            o.hostRewards = true;
        else
            return v ? "--host-reward: unknown value \"" + *v + "\" (never or watched)"
                     : "--host-reward needs never or watched";
    }
    return std::nullopt;
}

// The window's options: nullopt when `name` is none of them, else the problem ("" when none).
template <class Value>
std::optional<std::string> WindowOption(const std::string& name, const std::optional<std::string>& inlineValue,
                                        Value&& value, Options& o) {
    if (name == "--fullscreen") {
        if (inlineValue) return "--fullscreen takes no value";
        o.fullscreen = true;
    } else if (name == "--window") {
        auto v = value();
        engine::Vec2 size;
        if (!v) return "--window needs a size WxH, such as 480x852";
        if (!ParseScreen(*v, size))
            return "--window: bad size \"" + *v + "\" (expected WxH with positive whole numbers, such as 480x852)";
        o.window = size;
    } else if (name == "--font") {
        auto v = value();
        if (!v || v->empty()) return "--font needs a font file (.ttf, .otf or .ttc)";
        o.font = *v;
    } else if (name == "--cache-dir") {
        auto v = value();
        if (!v || v->empty()) return "--cache-dir needs a folder";
        o.cacheDir = *v;
        o.cacheDirGiven = true;
    } else if (name == "--screenshot") {
        auto v = value();
        if (!v || v->empty()) return "--screenshot needs a file to write the PNG to";
        o.screenshot = *v;
    } else {
        return std::nullopt;
    }
    return std::string();
}

}  // namespace

engine::EngineOptions Options::engineOptions() const {
    engine::EngineOptions e;
    e.assets = assets;
    e.packs = packs;
    e.dataDir = dataDir;
    e.seed = seed;
    e.devKeys = devKeys;
    e.analytics = analytics;
    return e;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, const GetEnv& getenvArg) {
    GetEnv getenv = getenvArg ? getenvArg : GetEnv([](const char* n) -> const char* { return std::getenv(n); });
    ParsedCommandLine result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.action = ParsedCommandLine::Action::Error;
        result.error = std::move(message);
        return result;
    };

    bool haveDataDir = false, haveAssets = false, haveLanguage = false, haveSeed = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            if (size_t eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        auto flag = [&](bool& target) {
            if (inlineValue) return false;
            target = true;
            return true;
        };

        if (name == "--help" || name == "-h") {
            result.action = ParsedCommandLine::Action::Help;
            return result;
        }
        if (name == "--version") {
            result.action = ParsedCommandLine::Action::Version;
            return result;
        }
        if (name == "--headless") {
            if (!flag(o.headless)) return fail("--headless takes no value");
        } else if (name == "--dev-keys") {
            if (!flag(o.devKeys)) return fail("--dev-keys takes no value");
        } else if (name == "--no-analytics") {
            bool off = false;
            if (!flag(off)) return fail("--no-analytics takes no value");
            o.analytics = false;
        } else if (name == "--script") {
            auto v = value();
            if (!v || v->empty()) return fail("--script needs a file (- for standard input)");
            o.script = *v;
        } else if (name == "--data-dir") {
            auto v = value();
            if (!v || v->empty()) return fail("--data-dir needs a folder");
            o.dataDir = *v;
            haveDataDir = true;
        } else if (name == "--assets") {
            auto v = value();
            if (!v || v->empty()) return fail("--assets needs a folder");
            o.assets = *v;
            haveAssets = o.assetsGiven = true;
        } else if (name == "--pack") {
            auto v = value();
            if (!v || v->empty()) return fail("--pack needs a folder");
            o.packs.emplace_back(*v);
        } else if (name == "--screen") {
            auto v = value();
            if (!v) return fail("--screen needs a size WxH, such as 640x1136");
            if (!ParseScreen(*v, o.screen))
                return fail("--screen: bad size \"" + *v +
                            "\" (expected WxH with positive whole numbers, such as 640x1136)");
        } else if (name == "--system-language") {
            auto v = value();
            if (!v || v->empty()) return fail("--system-language needs a language tag, such as en or zh-Hans");
            o.systemLanguage = *v;
            haveLanguage = true;
        } else if (name == "--seed") {
            auto v = value();
            if (!v) return fail("--seed needs a number");
            if (!ParseUnsigned(*v, o.seed))
                return fail("--seed: bad number \"" + *v + "\" (expected a whole number >= 0)");
            haveSeed = true;
        } else if (name == "--host" || name == "--host-reward") {
            if (auto problem = ParseHostOption(name, value(), o)) return fail(*problem);
        } else if (auto handled = WindowOption(name, inlineValue, value, o)) {
            if (!handled->empty()) return fail(*handled);
        } else if (!name.empty() && name[0] == '-') {
            return fail("unknown option " + args[i]);
        } else {
            return fail("unexpected argument \"" + args[i] + "\"");
        }
    }

    if (!haveDataDir) {
        o.dataDir = DefaultDataDir(getenv);
        if (o.dataDir.empty()) return fail("no data folder: HOME and XDG_DATA_HOME are unset; give --data-dir DIR");
    }
    if (!o.cacheDirGiven) o.cacheDir = DefaultCacheDir(getenv);
    if (!haveAssets) o.assets = VELMORA_SOURCE_ASSETS;
    if (!haveLanguage) o.systemLanguage = DefaultLanguage(getenv);
    if (!haveSeed) o.seed = ClockSeed();
    if (o.headless && !o.script) return fail("--headless needs --script FILE (- for standard input)");
    if (o.screenshot && !o.script) return fail("--screenshot needs --script FILE: it writes the script's last frame");
    if (o.screenshot && o.headless) return fail("--screenshot needs the window: the headless game draws nothing");
    return result;
}

std::optional<std::string> PrepareFolders(const Options& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(options.assets, ec)) return "assets folder " + options.assets.string() + " does not exist";
    for (const auto& pack : options.packs)
        if (!fs::is_directory(pack, ec)) return "pack folder " + pack.string() + " does not exist";
    if (options.font && !options.headless && !fs::is_regular_file(*options.font, ec))
        return "font file " + options.font->string() + " does not exist";
    if (!fs::is_directory(options.dataDir, ec)) {
        fs::create_directories(options.dataDir, ec);
        if (ec || !fs::is_directory(options.dataDir))
            return "cannot create the data folder " + options.dataDir.string() + (ec ? ": " + ec.message() : "");
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> InstalledAssets(const std::filesystem::path& executable) {
    std::error_code ec;
    std::filesystem::path share = executable.parent_path().parent_path() / "share" / "velmora";
    if (executable.parent_path().filename() != "bin" || !std::filesystem::is_directory(share, ec)) return std::nullopt;
    return share;
}

std::string UsageText() {
    return "usage: velmora [options]\n"
           "\n"
           "Without options the game opens its window and you play.\n"
           "\n"
           "  --headless               run without a window (needs --script)\n"
           "  --script FILE            play the commands of FILE (- for standard input); in the\n"
           "                           window unless --headless\n"
           "  --data-dir DIR           folder of the saved progress (default $XDG_DATA_HOME/velmora,\n"
           "                           else ~/.local/share/velmora); created when missing\n"
           "  --assets DIR             the game's assets folder\n"
           "  --pack DIR               a level pack searched before the assets (repeatable, first wins)\n"
           "  --screen WxH             screen size in pixels (default 640x1136)\n"
           "  --system-language TAG    language of the device: zh-Hans, zh-Hant, en, ja, ru ...\n"
           "                           (default from LC_ALL, LC_MESSAGES or LANG)\n"
           "  --seed N                 seed of the game's random source (default from the clock)\n"
           "  --dev-keys               enable developer keys (D clears the saved progress)\n"
           "  --no-analytics           report nothing to analytics.jsonl in the data folder\n"
           "  --host KIND              the host activity: desktop (default; shows toasts, the banner\n"
           "                           and a rewarded video of 5 s), record (only records the calls)\n"
           "                           or none (no host: the game's calls are dropped)\n"
           "  --host-reward WHEN       watched (default: a rewarded video watched to the end grants\n"
           "                           its reward) or never\n"
           "  --fullscreen             start fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --window WxH             window size (default: the screen's shape fitted to the desktop)\n"
           "  --font FILE              draw text with this font instead of the one fontconfig finds\n"
           "  --cache-dir DIR          where large pictures are kept rasterised between runs\n"
           "                           (default $XDG_CACHE_HOME/velmora, else ~/.cache/velmora)\n"
           "  --screenshot FILE        after the script, write its last frame as a PNG (needs --script)\n"
           "  --help                   show this text\n"
           "  --version                show the version\n";
}

std::string VersionText() { return "velmora " VELMORA_VERSION; }

}  // namespace velmora::app
