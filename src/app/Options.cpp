/*
 * Turns the command line and the environment into the settings of a run, and checks or creates the
 * folders that run needs. One table describes the options, and parsing, the help text and the list
 * of option names all read it, so they cannot drift apart. ParseCommandLine takes the arguments in
 * order, stops at the first problem, fills in defaults for what was not given and last checks
 * which options need each other. It does not touch the disk: PrepareFolders does that afterwards
 * on the finished options. FirstFrameIdentity sums up the same options as a text that can be
 * compared between runs.
 */
#include "app/Options.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "engine/Platform.h"

#ifndef VELMORA_VERSION
// Has to be a string literal, since VersionText joins it to another literal at compile time.
#define VELMORA_VERSION "unknown"
#endif
#ifndef VELMORA_SOURCE_ASSETS
// Without a definition from the build this is a relative path, which is looked up from the working
// directory.
#define VELMORA_SOURCE_ASSETS "assets"
#endif

namespace velmora::app {

namespace {

// The whole text must be digits: "+5", " 5" and "" fail at the first check, "12x" fails because
// reading stops before the x, and a number too large for T fails through ec. After a false result
// out may still have changed ("12x" leaves 12 in it), so callers must not use it then.
template <class T>
bool ParseUnsigned(std::string_view s, T& out) {
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// For "640x1136" the x is at 3, which gives "640" and "1136". "640x" leaves an empty height and
// "640x480x2" the height "480x2", and both are refused. The out value is written on success alone.
bool ParseScreen(std::string_view s, engine::Vec2& out) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    unsigned w = 0, h = 0;
    if (!ParseUnsigned(s.substr(0, x), w) || !ParseUnsigned(s.substr(x + 1), h)) return false;
    // Whole numbers up to 100000 are exact as a float, so the conversion below loses nothing.
    if (w == 0 || h == 0 || w > 100000 || h > 100000) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// An unset variable and an empty one both give an empty string, so callers have one case to test.
// Building a std::string from a null pointer would be undefined.
std::string NonEmpty(const GetEnv& getenv, const char* name) {
    const char* v = getenv(name);
    return v ? std::string(v) : std::string();
}

std::filesystem::path DefaultDataDir(const GetEnv& getenv) {
    // Relative values are invalid for XDG variables and are ignored.
    std::filesystem::path xdg = NonEmpty(getenv, "XDG_DATA_HOME");
    // An empty path is not absolute, so an unset variable also falls through to HOME.
    if (xdg.is_absolute()) return xdg / "velmora";
    std::string home = NonEmpty(getenv, "HOME");
    // ParseCommandLine turns the empty path into an error that asks for --data-dir.
    if (home.empty()) return {};
    return std::filesystem::path(home) / ".local" / "share" / "velmora";
}

std::filesystem::path DefaultCacheDir(const GetEnv& getenv) {
    std::filesystem::path xdg = NonEmpty(getenv, "XDG_CACHE_HOME");
    if (xdg.is_absolute()) return xdg / "velmora";
    std::string home = NonEmpty(getenv, "HOME");
    // Unlike the data folder, an empty cache folder is let through by ParseCommandLine.
    if (home.empty()) return {};
    return std::filesystem::path(home) / ".cache" / "velmora";
}

std::string DefaultLanguage(const GetEnv& getenv) {
    // The first variable with a value decides: with LC_ALL empty, LC_MESSAGES unset and LANG at
    // "ru_RU.UTF-8", the tag is made from LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = NonEmpty(getenv, name);
        if (!v.empty()) return engine::LanguageTagFromLocale(v);
    }
    return engine::LanguageTagFromLocale("C");
}

// Changes from launch to launch, so a run that must be repeated exactly needs --seed.
uint64_t ClockSeed() { return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()); }

// What the options fill in, and which defaults they replace.
struct Parsing {
    // Refers to the options of the result being built, so a Parsing must not outlive them.
    Options& o;
    // Kept apart from the values because a value cannot show whether it was given: --seed 0 is a
    // valid choice and must not be replaced by the clock.
    bool haveDataDir = false, haveAssets = false, haveLanguage = false, haveSeed = false;
};

using Value = std::optional<std::string>;
// The problem with the option's value, or nullopt when it is taken.
using Apply = std::optional<std::string> (*)(Parsing& p, const Value& v);

enum class Kind {
    Flag,    // takes no value
    Valued,  // its value follows as the next argument or after '='
    Leaves,  // prints something instead of running: wins over everything after it
};

// One row of the option table. The strings are literals, so the pointers stay valid for the whole
// run. Rows of kind Leaves have a null apply and use the last field instead; the parser has to
// return before it would call apply for them.
struct Option {
    const char* name;
    const char* argument;  // as --help shows it; empty for a flag
    const char* help;      // one line per line of --help
    Kind kind;
    Apply apply;
    ParsedCommandLine::Action leaves = ParsedCommandLine::Action::Run;
};

// Gives the short lambdas below the return type that Apply asks for; a bare std::nullopt would
// make them return std::nullopt_t, and they would not convert to the function pointer.
std::optional<std::string> Taken() { return std::nullopt; }

// The order of the rows is the order in the help text and in CommandLineOptions. The lambdas
// capture nothing, which is what lets them be stored as plain function pointers; what they need
// comes in through Parsing.
const Option kOptions[] = {
    {"--headless", "", "run without a window (needs --script)", Kind::Flag,
     [](Parsing& p, const Value&) {
         p.o.headless = true;
         return Taken();
     }},
    {"--script", "FILE",
     "play the commands of FILE (- for standard input); in the\n"
     "window unless --headless",
     Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         // "--script" as the last argument gives no value and "--script=" gives an empty one; both
         // are refused here.
         if (!v || v->empty()) return "--script needs a file (- for standard input)";
         p.o.script = *v;
         return Taken();
     }},
    {"--data-dir", "DIR",
     "folder of the saved progress (default $XDG_DATA_HOME/velmora,\n"
     "else ~/.local/share/velmora); created when missing",
     Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         if (!v || v->empty()) return "--data-dir needs a folder";
         p.o.dataDir = *v;
         p.haveDataDir = true;
         return Taken();
     }},
    {"--assets", "DIR", "the game's assets folder", Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         if (!v || v->empty()) return "--assets needs a folder";
         p.o.assets = *v;
         // The first flag keeps the default away during parsing; the second stays in the options,
         // so that later code can tell a chosen folder from the default one.
         p.haveAssets = p.o.assetsGiven = true;
         return Taken();
     }},
    {"--pack", "DIR", "a level pack searched before the assets (repeatable, first wins)", Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         if (!v || v->empty()) return "--pack needs a folder";
         // Repeats add up in the order given, whereas a repeated option that holds one value keeps
         // the last.
         p.o.packs.emplace_back(*v);
         return Taken();
     }},
    {"--screen", "WxH", "screen size in pixels (default 640x1136)", Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         // Only a missing value is caught here; an empty one goes on to ParseScreen and is
         // reported as a bad size.
         if (!v) return "--screen needs a size WxH, such as 640x1136";
         if (!ParseScreen(*v, p.o.screen))
             return "--screen: bad size \"" + *v + "\" (expected WxH with positive whole numbers, such as 640x1136)";
         return Taken();
     }},
    {"--system-language", "TAG",
     "language of the device: zh-Hans, zh-Hant, en, ja, ru ...\n"
     "(default from LC_ALL, LC_MESSAGES or LANG)",
     Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         if (!v || v->empty()) return "--system-language needs a language tag, such as en or zh-Hans";
         p.o.systemLanguage = *v;
         p.haveLanguage = true;
         return Taken();
     }},
    {"--seed", "N", "seed of the game's random source (default from the clock)", Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         if (!v) return "--seed needs a number";
         if (!ParseUnsigned(*v, p.o.seed)) return "--seed: bad number \"" + *v + "\" (expected a whole number >= 0)";
         p.haveSeed = true;
         return Taken();
     }},
    {"--dev-keys", "", "enable developer keys (D clears the saved progress)", Kind::Flag,
     [](Parsing& p, const Value&) {
         p.o.devKeys = true;
         return Taken();
     }},
    {"--verbose", "", "the window's log in full (default: warnings and errors;\n"
     "a script prints everything)", Kind::Flag,
     [](Parsing& p, const Value&) {
         p.o.verbose = true;
         return Taken();
     }},
    {"--no-analytics", "", "report nothing to analytics.jsonl in the data folder", Kind::Flag,
     [](Parsing& p, const Value&) {
         p.o.analytics = false;
         return Taken();
     }},
    {"--host", "KIND",
     "the host activity: desktop (default; shows toasts, the banner\n"
     "and a rewarded video of 5 s), record (only records the calls)\n"
     "or none (no host: the game's calls are dropped)",
     Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         // An optional without a value equals none of these strings, so a missing value also
         // reaches the last branch, where the message is chosen.
         if (v == "none")
             p.o.host = engine::HostKind::None;
         else if (v == "record")
             p.o.host = engine::HostKind::Record;
         else if (v == "desktop")
             p.o.host = engine::HostKind::Desktop;
         else
             return v ? "--host: unknown host \"" + *v + "\" (none, desktop or record)"
                      : "--host needs a kind: none, desktop or record";
         return Taken();
     }},
    {"--host-reward", "WHEN",
     "watched (default: a rewarded video watched to the end grants\n"
     "its reward) or never",
     Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         if (v == "never")
             p.o.hostRewards = false;
         else if (v == "watched")
             p.o.hostRewards = true;
         else
             return v ? "--host-reward: unknown value \"" + *v + "\" (never or watched)"
                      : "--host-reward needs never or watched";
         return Taken();
     }},
    {"--fullscreen", "", "start fullscreen (F11 or Alt+Enter toggles it)", Kind::Flag,
     [](Parsing& p, const Value&) {
         p.o.fullscreen = true;
         return Taken();
     }},
    {"--window", "WxH", "window size (default: the screen's shape fitted to the desktop)", Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         // Read into a local first, so that a bad size leaves the window option unset.
         engine::Vec2 size;
         if (!v) return "--window needs a size WxH, such as 480x852";
         if (!ParseScreen(*v, size))
             return "--window: bad size \"" + *v + "\" (expected WxH with positive whole numbers, such as 480x852)";
         p.o.window = size;
         return Taken();
     }},
    {"--font", "FILE", "draw text with this font instead of the one fontconfig finds", Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         // Whether the file exists is left to PrepareFolders.
         if (!v || v->empty()) return "--font needs a font file (.ttf, .otf or .ttc)";
         p.o.font = *v;
         return Taken();
     }},
    {"--cache-dir", "DIR",
     "where large pictures are kept rasterised between runs\n"
     "(default $XDG_CACHE_HOME/velmora, else ~/.cache/velmora)",
     Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         if (!v || v->empty()) return "--cache-dir needs a folder";
         p.o.cacheDir = *v;
         p.o.cacheDirGiven = true;
         return Taken();
     }},
    {"--screenshot", "FILE", "after the script, write its last frame as a PNG (needs --script)", Kind::Valued,
     [](Parsing& p, const Value& v) -> std::optional<std::string> {
         if (!v || v->empty()) return "--screenshot needs a file to write the PNG to";
         p.o.screenshot = *v;
         return Taken();
     }},
    {"--help", "", "show this text", Kind::Leaves, nullptr, ParsedCommandLine::Action::Help},
    {"--version", "", "show the version", Kind::Leaves, nullptr, ParsedCommandLine::Action::Version},
};

// Names must match in full, so a shortened option is unknown. The pointer leads into the static
// table and stays valid; null means no such option.
const Option* FindOption(const std::string& name) {
    // -h: the short spelling everyone tries first.
    const std::string wanted = name == "-h" ? "--help" : name;
    for (const Option& option : kOptions)
        if (wanted == option.name) return &option;
    return nullptr;
}

}  // namespace

// Copies just what the engine itself takes. Screen, language and window settings stay behind, and
// engine options not set here keep their defaults.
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

// The arguments must come without the program's name, since reading starts at index 0 and a word
// that is not an option is an error. An empty getenvArg means the environment of the process.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, const GetEnv& getenvArg) {
    GetEnv getenv = getenvArg ? getenvArg : GetEnv([](const char* n) -> const char* { return std::getenv(n); });
    ParsedCommandLine result;
    Options& o = result.options;
    // Returns a copy of the result, so "return fail(...)" ends the parse at once. Options read
    // before the problem remain in it, without the defaults.
    auto fail = [&](std::string message) {
        result.action = ParsedCommandLine::Action::Error;
        result.error = std::move(message);
        return result;
    };

    Parsing parsing{o};
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        Value inlineValue;
        if (name.rfind("--", 0) == 0) {
            // Cuts at the first "=", so "--pack=a=b" names the folder "a=b". The value is copied
            // before the name is shortened, as the cut would destroy it.
            if (size_t eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        const Option* option = FindOption(name);
        if (!option) {
            if (!name.empty() && name[0] == '-') return fail("unknown option " + args[i]);
            return fail("unexpected argument \"" + args[i] + "\"");
        }
        std::optional<std::string> problem;
        switch (option->kind) {
            // Returns before the defaults and the checks at the end, so the options are incomplete
            // here. A mistake before --help is still reported as an error; what follows it is
            // never read.
            case Kind::Leaves: result.action = option->leaves; return result;
            case Kind::Flag:
                if (inlineValue) return fail(std::string(option->name) + " takes no value");
                problem = option->apply(parsing, std::nullopt);
                break;
            case Kind::Valued: {
                Value value = inlineValue;
                // The next argument is taken whatever it looks like, which lets "-" through as the
                // script. Moving i on keeps it from being read again as an option.
                if (!value && i + 1 < args.size()) value = args[++i];
                problem = option->apply(parsing, value);
                break;
            }
        }
        if (problem) return fail(*problem);
    }

    // Defaults wait until the arguments are read, so the environment matters only for what was not
    // given, and --data-dir works without HOME.
    if (!parsing.haveDataDir) {
        o.dataDir = DefaultDataDir(getenv);
        if (o.dataDir.empty()) return fail("no data folder: HOME and XDG_DATA_HOME are unset; give --data-dir DIR");
    }
    if (!o.cacheDirGiven) o.cacheDir = DefaultCacheDir(getenv);
    if (!parsing.haveAssets) o.assets = VELMORA_SOURCE_ASSETS;
    if (!parsing.haveLanguage) o.systemLanguage = DefaultLanguage(getenv);
    if (!parsing.haveSeed) o.seed = ClockSeed();
    // Checked after the loop, so the order of the options does not matter: --headless may stand
    // before --script.
    if (o.headless && !o.script) return fail("--headless needs --script FILE (- for standard input)");
    if (o.screenshot && !o.script) return fail("--screenshot needs --script FILE: it writes the script's last frame");
    if (o.screenshot && o.headless) return fail("--screenshot needs the window: the headless game draws nothing");
    return result;
}

// Returns the first problem as a message, or nullopt when the run can go on. Only the data folder
// is created; assets and packs have to exist already.
std::optional<std::string> PrepareFolders(const Options& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(options.assets, ec)) return "assets folder " + options.assets.string() + " does not exist";
    for (const auto& pack : options.packs)
        if (!fs::is_directory(pack, ec)) return "pack folder " + pack.string() + " does not exist";
    // A run without a window skips this check, so a missing font does not stop it.
    if (options.font && !options.headless && !fs::is_regular_file(*options.font, ec))
        return "font file " + options.font->string() + " does not exist";
    if (!fs::is_directory(options.dataDir, ec)) {
        fs::create_directories(options.dataDir, ec);
        // Here ec holds the outcome of the creation, no longer that of the test above, so the
        // message gives the reason the folder could not be made.
        if (ec || !fs::is_directory(options.dataDir))
            return "cannot create the data folder " + options.dataDir.string() + (ec ? ": " + ec.message() : "");
    }
    return std::nullopt;
}

// For /usr/bin/velmora this is /usr/share/velmora, if that folder exists. A program in /work/build
// gives nullopt, because its folder is not named bin. The path is taken apart as text, so a link
// is not followed to its target.
std::optional<std::filesystem::path> InstalledAssets(const std::filesystem::path& executable) {
    std::error_code ec;
    std::filesystem::path share = executable.parent_path().parent_path() / "share" / "velmora";
    if (executable.parent_path().filename() != "bin" || !std::filesystem::is_directory(share, ec)) return std::nullopt;
    return share;
}

std::string UsageText() {
    std::string text =
        "usage: velmora [options]\n"
        "\n"
        "Without options the game opens its window and you play.\n"
        "\n";
    constexpr std::size_t kHelpColumn = 27;
    for (const Option& option : kOptions) {
        std::string shown = std::string("  ") + option.name;
        if (*option.argument) shown += std::string(" ") + option.argument;
        std::string_view help = option.help;
        // One pass for each line of the help; the option's name stands on the first, the others
        // start with blanks. A row with an empty help text would not be shown at all.
        for (bool first = true; !help.empty(); first = false) {
            const std::size_t end = std::min(help.find('\n'), help.size());
            if (!first) shown.clear();
            // Pads to the help column, but would also cut a longer text. The longest now is
            // "--system-language TAG" with 23 characters, indent included, so a longer option
            // needs a wider column.
            shown.resize(kHelpColumn, ' ');
            text += shown;
            text += help.substr(0, end);
            text += '\n';
            // Drops the line and its line feed. The last line has none, and removing more than is
            // left would be undefined, hence the limit; the view is then empty and the loop ends.
            help.remove_prefix(std::min(end + 1, help.size()));
        }
    }
    return text;
}

// Lists the table's own spellings, so the short -h is not among them.
std::vector<CommandLineOption> CommandLineOptions() {
    std::vector<CommandLineOption> out;
    for (const Option& option : kOptions) out.push_back({option.name, option.argument});
    return out;
}

std::string VersionText() { return "velmora " VELMORA_VERSION; }

namespace {

// A file's size and modification time, or "-" when it cannot be examined.
std::string Stamp(const std::filesystem::path& file) {
    // The word struct is needed, because the function of the same name hides the type.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return "-";
    return std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

// Two equal texts mean that the program, screen, language, font and the stamped files look
// unchanged. Files are judged by size and time, not by content. A missing one counts as "-", so
// its appearing later changes the text too.
std::string FirstFrameIdentity(const Options& options) {
    std::string id = VersionText() + " " + Stamp("/proc/self/exe") + "\n";
    id += std::to_string(options.screen.x) + "x" + std::to_string(options.screen.y) + " " + options.systemLanguage +
          (options.font ? " font " + options.font->string() + " " + Stamp(*options.font) : "") + "\n";
    std::vector<std::filesystem::path> folders{options.assets};
    // Packs keep their search order, so swapping two of them gives another identity.
    folders.insert(folders.end(), options.packs.begin(), options.packs.end());
    for (const auto& folder : folders) {
        std::error_code ec;
        // Made absolute, so the same relative name used from another working directory does not
        // pass for the same folder.
        auto absolute = std::filesystem::absolute(folder, ec);
        id += (ec ? folder : absolute).lexically_normal().string() + " " + Stamp(folder);
        // A folder's own time changes when entries are added or removed, not when a file in it is
        // rewritten, so these files are stamped one by one.
        for (const char* file : {"Layout/Main.layout.json", "config.json", "Chinese.txt", "English.txt",
                                 "Japanese.txt", "Russian.txt"})
            id += " " + Stamp(folder / file);
        id += "\n";
    }
    return id;
}

}  // namespace velmora::app
