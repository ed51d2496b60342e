/*
 * Checks how a command line and an environment become options, and how the folders they name are
 * prepared. Parse() feeds app::ParseCommandLine() a list of arguments and a map in place of the
 * process environment, and the tests look at the resulting action, options or error text. Tables
 * drive the environment and error cases, one test per row. The last test holds the parser, the
 * help text and the README to the same list of options.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/Platform.h"
#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

using app::ParsedCommandLine;
using Action = ParsedCommandLine::Action;
using Env = std::map<std::string, std::string>;

// Looks variables up in the map and returns null for one that is not there, as getenv does. A
// variable set to "" gives an empty string instead, and the LC_ALL row in kEnvCases relies on that
// difference. The lambda refers to the caller's map, which lives until the parse returns.
ParsedCommandLine Parse(const std::vector<std::string>& args, const Env& env) {
    return app::ParseCommandLine(args, [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}

// With neither a home nor a data folder the parse is an error, so the tests that are not about the
// environment pass this one.
const Env kHome = {{"HOME", "/home/player"}};

TEST(CommandLine, Defaults) {
    ParsedCommandLine p = Parse({"--headless", "--script", "-"}, kHome);
    // The action comes first: if the parse failed, the test stops and prints the parser's own
    // message.
    ASSERT_EQ(p.action, Action::Run) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(*p.options.script, "-");
    EXPECT_EQ(p.options.dataDir, "/home/player/.local/share/velmora");
    EXPECT_FALSE(p.options.assets.empty());
    EXPECT_TRUE(p.options.packs.empty());
    EXPECT_EQ(p.options.screen, (engine::Vec2{640, 1136}));
    // No locale variable is set in kHome, so this is the fallback language.
    EXPECT_EQ(p.options.systemLanguage, "en");
    EXPECT_FALSE(p.options.devKeys);
    EXPECT_FALSE(p.options.verbose);
    EXPECT_TRUE(p.options.analytics);
}

TEST(CommandLine, EveryOptionTakesItsValue) {
    // Mixes both ways of giving a value, `--name value` and `--name=value`. A repeated --pack adds
    // a folder and keeps the order given.
    ParsedCommandLine p =
        Parse({"--headless", "--script=play.txt", "--data-dir", "d", "--assets", "a", "--pack", "p1", "--pack=p2",
               "--screen", "720x1280", "--system-language", "zh-Hant", "--seed", "42", "--dev-keys", "--no-analytics", "--verbose"},
              kHome);
    ASSERT_EQ(p.action, Action::Run) << p.error;
    EXPECT_EQ(*p.options.script, "play.txt");
    EXPECT_EQ(p.options.dataDir, "d");
    EXPECT_EQ(p.options.assets, "a");
    EXPECT_EQ(p.options.packs, (std::vector<std::filesystem::path>{"p1", "p2"}));
    EXPECT_EQ(p.options.screen, (engine::Vec2{720, 1280}));
    EXPECT_EQ(p.options.systemLanguage, "zh-Hant");
    EXPECT_EQ(p.options.seed, 42u);
    EXPECT_TRUE(p.options.devKeys);
    EXPECT_TRUE(p.options.verbose);
    // The values must also survive the step into the engine's options. --no-analytics is seen here
    // as analytics turned off.
    engine::EngineOptions e = p.options.engineOptions();
    EXPECT_EQ(e.packs, p.options.packs);
    EXPECT_EQ(e.seed, 42u);
    EXPECT_TRUE(e.devKeys);
    EXPECT_FALSE(e.analytics);
}

TEST(CommandLine, TheWindowsOptions) {
    // No arguments at all is a valid run in a window; the script is required by --headless and
    // --screenshot.
    ParsedCommandLine none = Parse({}, kHome);
    ASSERT_EQ(none.action, Action::Run) << none.error;
    EXPECT_FALSE(none.options.headless);
    EXPECT_FALSE(none.options.script);
    EXPECT_FALSE(none.options.window);
    EXPECT_FALSE(none.options.fullscreen);
    // Tells a folder named by the user from the default one, as `assets` has a value in either
    // case.
    EXPECT_FALSE(none.options.assetsGiven);

    ParsedCommandLine p = Parse({"--script", "s.txt", "--window=480x852", "--fullscreen", "--font", "f.ttc",
                                 "--screenshot", "out.png", "--assets", "a"},
                                kHome);
    ASSERT_EQ(p.action, Action::Run) << p.error;
    // An unset optional does not equal any value, so this also proves that the size was stored.
    EXPECT_EQ(p.options.window, (engine::Vec2{480, 852}));
    EXPECT_TRUE(p.options.fullscreen);
    EXPECT_EQ(p.options.font, "f.ttc");
    EXPECT_EQ(p.options.screenshot, "out.png");
    EXPECT_TRUE(p.options.assetsGiven);
}

TEST(CommandLine, AnInstalledProgramFindsTheShareFolderBesideItsBin) {
    TempDir tmp;
    std::filesystem::create_directories(tmp.path() / "bin");
    // Only a path is passed: no program file is ever created in this folder. The answer is empty
    // until share/velmora exists, which the next step adds.
    EXPECT_EQ(app::InstalledAssets(tmp.path() / "bin" / "velmora"), std::nullopt);
    std::filesystem::create_directories(tmp.path() / "share" / "velmora");
    EXPECT_EQ(app::InstalledAssets(tmp.path() / "bin" / "velmora"), tmp.path() / "share" / "velmora");
    // A build folder is no installation, whatever lies beside it.
    std::filesystem::create_directories(tmp.path() / "build");
    // share/velmora is still there and still beside this folder, so it is the name `bin` that
    // decides.
    EXPECT_EQ(app::InstalledAssets(tmp.path() / "build" / "velmora"), std::nullopt);
}

// When an option is repeated the last one wins: none, then desktop, gives Desktop, and never, then
// watched, gives rewards.
TEST(CommandLine, HostKindAndReward) {
    const struct {
        std::vector<std::string> args;
        engine::HostKind host;
        bool rewards;
    } rows[] = {
        {{}, engine::HostKind::Desktop, true},
        {{"--host", "none"}, engine::HostKind::None, true},
        {{"--host=record"}, engine::HostKind::Record, true},
        {{"--host", "none", "--host", "desktop"}, engine::HostKind::Desktop, true},
        {{"--host-reward", "never"}, engine::HostKind::Desktop, false},
        {{"--host-reward=never", "--host-reward", "watched"}, engine::HostKind::Desktop, true},
    };
    // All rows share one test, so a failed check prints the row's arguments to show which it was.
    // The checks on host and reward let the loop go on, while a failed parse ends it.
    for (const auto& row : rows) {
        std::vector<std::string> args{"--headless", "--script", "-"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        ParsedCommandLine p = Parse(args, kHome);
        ASSERT_EQ(p.action, Action::Run) << p.error;
        EXPECT_EQ(p.options.host, row.host) << ::testing::PrintToString(row.args);
        EXPECT_EQ(p.options.hostRewards, row.rewards) << ::testing::PrintToString(row.args);
    }
}

// One environment and what must come of it. The tests are named after the rows, so names must
// differ after TestName().
struct EnvCase {
    const char* name;
    Env env;
    std::string dataDir;
    std::string locale;  // the variable's value that must decide the language
};

// The data folder comes from XDG_DATA_HOME if that is absolute, else from HOME: "/data" gives
// "/data/velmora", and "rel" is passed over for "/home/p/.local/share/velmora". The language comes
// from LC_ALL, then LC_MESSAGES, then LANG, and an empty LC_ALL counts as unset. Rows without a
// locale variable expect the same language as "C".
const std::vector<EnvCase> kEnvCases = {
    {"xdg data home", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/p"}}, "/data/velmora", "C"},
    {"relative xdg is ignored", {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}}, "/home/p/.local/share/velmora", "C"},
    {"LC_ALL first",
     {{"HOME", "/h"}, {"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "ru_RU"}, {"LANG", "en_US"}},
     "/h/.local/share/velmora",
     "ja_JP.UTF-8"},
    {"then LC_MESSAGES",
     {{"HOME", "/h"}, {"LC_ALL", ""}, {"LC_MESSAGES", "zh_TW.UTF-8"}, {"LANG", "en_US"}},
     "/h/.local/share/velmora",
     "zh_TW.UTF-8"},
    {"then LANG", {{"HOME", "/h"}, {"LANG", "ru_RU.UTF-8"}}, "/h/.local/share/velmora", "ru_RU.UTF-8"},
};

// GoogleTest finds this through the namespace of EnvCase, so it must stay in the same one. It
// prints the name in place of the raw bytes.
void PrintTo(const EnvCase& c, std::ostream* os) { *os << c.name; }

class CommandLineEnv : public ::testing::TestWithParam<EnvCase> {};

TEST_P(CommandLineEnv, DefaultsFromTheEnvironment) {
    ParsedCommandLine p = Parse({"--headless", "--script", "-"}, GetParam().env);
    ASSERT_EQ(p.action, Action::Run) << p.error;
    EXPECT_EQ(p.options.dataDir, GetParam().dataDir);
    // The expected tag goes through the engine's own conversion, so this checks which variable was
    // picked and not how a locale is turned into a tag.
    EXPECT_EQ(p.options.systemLanguage, engine::LanguageTagFromLocale(GetParam().locale));
}

// Turns a row's text into a name GoogleTest accepts: "xdg data home" becomes "xdg_data_home". The
// cast matters because isalnum is undefined for negative values, which a plain char can hold.
std::string TestName(const char* text) {
    std::string name;
    for (char ch : std::string(text)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineEnv, ::testing::ValuesIn(kEnvCases),
                         [](const auto& info) { return TestName(info.param.name); });

struct BadOption {
    const char* name;
    std::vector<std::string> args;
    // A piece of the message that must appear, not the whole text, so wording around it may
    // change.
    std::string says;
};

// "0x1136" is a width of 0 and a height of 1136, not a hexadecimal number. The seed
// 18446744073709551616 is 2 to the power 64, one more than 64 bits can hold. `--host` alone lacks
// a value, while `--host=` has an empty one and is reported as an unknown host. Some rows are well
// formed option by option and fail as a combination, such as --screenshot with --headless.
const std::vector<BadOption> kBadOptions = {
    {"unknown option", {"--frobnicate"}, "unknown option --frobnicate"},
    {"stray argument", {"--headless", "--script", "-", "extra"}, "unexpected argument"},
    {"script without a file", {"--headless", "--script"}, "--script needs"},
    {"headless without a script", {"--headless"}, "--headless needs --script"},
    {"zero width", {"--screen", "0x1136"}, "--screen"},
    {"no height", {"--screen", "640"}, "--screen"},
    {"negative height", {"--screen", "640x-1"}, "--screen"},
    {"screen with a sign", {"--screen", "+640x1136"}, "--screen"},
    {"screen in words", {"--screen", "widexhigh"}, "--screen"},
    {"negative seed", {"--seed", "-3"}, "--seed"},
    {"seed beyond 64 bits", {"--seed", "18446744073709551616"}, "--seed"},
    {"seed in words", {"--seed", "lucky"}, "--seed"},
    {"empty language", {"--system-language", ""}, "--system-language"},
    {"value on a flag", {"--dev-keys=yes"}, "--dev-keys"},
    {"pack without a folder", {"--pack"}, "--pack"},
    {"value on no-analytics", {"--no-analytics=1"}, "--no-analytics takes no value"},
    {"unknown host", {"--host", "android"}, "--host: unknown host \"android\" (none, desktop or record)"},
    {"host without a kind", {"--host"}, "--host needs a kind"},
    {"empty host", {"--host="}, "--host: unknown host"},
    {"unknown reward", {"--host-reward", "always"}, "--host-reward: unknown value \"always\""},
    {"reward without a value", {"--host-reward"}, "--host-reward needs"},
    {"window without a size", {"--window"}, "--window needs"},
    {"window of no height", {"--window", "480x0"}, "--window: bad size"},
    {"window in words", {"--window", "big"}, "--window: bad size"},
    {"value on fullscreen", {"--fullscreen=no"}, "--fullscreen"},
    {"font without a file", {"--font"}, "--font needs"},
    {"screenshot without a script", {"--screenshot", "a.png"}, "--screenshot needs --script"},
    {"screenshot of the headless game", {"--headless", "--script", "-", "--screenshot", "a.png"}, "needs the window"},
};

void PrintTo(const BadOption& c, std::ostream* os) { *os << c.name; }

class CommandLineErrors : public ::testing::TestWithParam<BadOption> {};

TEST_P(CommandLineErrors, AreRejectedWithAMessage) {
    // The home is set, so a missing data folder cannot be the cause of the error.
    ParsedCommandLine p = Parse(GetParam().args, kHome);
    EXPECT_EQ(p.action, Action::Error);
    EXPECT_NE(p.error.find(GetParam().says), std::string::npos) << p.error;
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineErrors, ::testing::ValuesIn(kBadOptions),
                         [](const auto& info) { return TestName(info.param.name); });

// Each line ends with something that would be rejected on its own, an unknown option or a zero
// size. Getting Help or Version shows that those win over a later mistake.
TEST(CommandLine, HelpAndVersionWinOverWhatFollows) {
    EXPECT_EQ(Parse({"--help", "--frobnicate"}, kHome).action, Action::Help);
    EXPECT_EQ(Parse({"--seed", "1", "--version", "--screen", "0x0"}, kHome).action, Action::Version);
}

TEST(CommandLine, NoHomeAndNoDataDirIsAnError) {
    EXPECT_EQ(Parse({"--headless", "--script", "-"}, {}).action, Action::Error);
    // A data folder given outright makes the home unnecessary.
    EXPECT_EQ(Parse({"--headless", "--script", "-", "--data-dir", "d"}, {}).action, Action::Run);
}

TEST(PrepareFolders, CreatesTheDataFolderAndChecksPacks) {
    TempDir tmp;
    app::Options o;
    o.assets = FixtureAssets();
    // Neither `a` nor `b` exists yet, so the call has to create both levels.
    o.dataDir = tmp.path() / "a" / "b";
    // An empty result means no problem; otherwise it holds the message.
    EXPECT_EQ(app::PrepareFolders(o), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(o.dataDir));

    // The first pack exists and the second does not, and the message must name the missing one.
    o.packs = {FixtureAssets(), tmp.path() / "no-pack"};
    auto problem = app::PrepareFolders(o);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("no-pack"), std::string::npos);

    // Clears the bad pack first, so that the missing assets are the one problem left to report.
    o.packs.clear();
    o.assets = tmp.path() / "no-assets";
    EXPECT_TRUE(app::PrepareFolders(o).has_value());
}

// An option as a person reads it: "--seed N", "--headless".
std::string Shown(const app::CommandLineOption& option) {
    return option.argument.empty() ? option.name : option.name + " " + option.argument;
}

TEST(CommandLine, EveryOptionIsInTheHelpAndTheReadmeAndNothingElseIs) {
    std::set<std::string> options;
    for (const auto& option : app::CommandLineOptions()) options.insert(Shown(option));
    // Guards the comparisons below: if the list came back empty, empty sets would match it and
    // prove nothing.
    ASSERT_GT(options.size(), 10u);

    // --help: each option at the start of its own line, its text after it.
    std::set<std::string> inHelp;
    std::istringstream help(app::UsageText());
    // The option's text runs from column 2 to the next double space: "  --seed N  text" has that
    // at 10, so 10 - 2 = 8 characters give "--seed N". A line with no double space is taken to its
    // end.
    for (std::string line; std::getline(help, line);)
        if (line.rfind("  --", 0) == 0) inHelp.insert(line.substr(2, line.find("  ", 2) - 2));
    // Comparing whole sets catches both an option the help leaves out and one it lists that does
    // not exist.
    EXPECT_EQ(inHelp, options);

    // The README's table of options: its rows are "| `--name ARG` | what it does |".
    std::ifstream readme(std::filesystem::path(VELMORA_ASSETS) / ".." / "README.md");
    ASSERT_TRUE(readme) << "README.md beside the assets";
    std::set<std::string> inReadme;
    // The name starts at column 3, after the bar, the space and the backtick, and ends before the
    // closing backtick.
    for (std::string line; std::getline(readme, line);)
        if (line.rfind("| `--", 0) == 0) inReadme.insert(line.substr(3, line.find('`', 3) - 3));
    EXPECT_EQ(inReadme, options);

    // And each of them is one the parser knows.
    for (const auto& option : app::CommandLineOptions()) {
        // The option is passed alone, so many of these parses fail for want of a value or a
        // companion option. That is fine here: the one answer that counts as a failure is "unknown
        // option".
        ParsedCommandLine p = Parse({option.name}, kHome);
        EXPECT_EQ(p.error.find("unknown option"), std::string::npos) << option.name << ": " << p.error;
    }
}

}  // namespace
}  // namespace velmora::testing
