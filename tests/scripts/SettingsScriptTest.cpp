/*
 * Plays the game's real scene through scripts and checks the settings that show in its dumps. The
 * first test changes the language twice in one run and reads the store, the texts, the start
 * picture's timer and the top-level nodes from the printed lines, which it addresses by position.
 * The second reads the scale of the Canvas node.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

using nlohmann::json;

// From the game screen's settings into Chinese, then into English: each choice writes the
// pair and reloads the scene once; the title bar, kept across reloads, stays one.
TEST(SettingsScript, SwitchingLanguageOnTheSettingsScreenReloadsTheGameInIt) {
    // Ends in a slash on purpose: a button's name and a newline must follow to complete the click.
    const std::string choose = "invoke Canvas/ConfigPanel Show\nclick Canvas/ConfigPanel/bg/IsConfigBG/";
    ScriptResult r = RunScript(GameAssets(),
                               "wait 2\n"
                               "click Canvas/StartGame/bg/StartBtn\n" +
                                   choose + "ChineseBtn\n"
                                   "prefs\n"
                                   "dump Canvas/StageStrart/ShowText/Title\n" +
                                   choose + "EnglishBtn\n"
                                   "prefs\n"
                                   "dump Canvas/StartImage\n"
                                   "frames 1\n"
                                   "dump Canvas/StartImage\n"
                                   "dump Canvas/StageStrart/ShowText/Title\n"
                                   "dump Canvas/ConfigPanel/bg/IsConfigBG/Title\n"
                                   "dump\n"
                                   "state\n"
                                   "errors\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // Each `prefs`, `dump`, `state` and `errors` prints one line, ten in all. A printing command
    // added to the script shifts the indices below.
    ASSERT_EQ(r.lines.size(), 10u) << r.errors;
    auto line = [&](size_t i) { return json::parse(r.lines[i]); };
    EXPECT_EQ(line(0)["Language"], "Chinese");
    EXPECT_EQ(line(0)["language"], "Cn");
    // rfind with position 0 tests for a prefix, so the text after the dot is left open.
    EXPECT_EQ(line(1)["text"].get<std::string>().rfind("日记.", 0), 0u) << line(1)["text"];
    EXPECT_EQ(line(2)["Language"], "English");
    EXPECT_EQ(line(2)["language"], "En");
    // The start picture is the reloaded scene's: no frame since, then one.
    EXPECT_EQ(line(3)["timer"], 0);
    // Parsed from text to give the same double as the dumped number; a float constant would widen
    // to a slightly different one.
    EXPECT_EQ(line(4)["timer"], json::parse("0.016666668"));
    EXPECT_TRUE(std::regex_match(line(5)["text"].get<std::string>(), std::regex(R"(Diary\.\d\d)")))
        << line(5)["text"];
    EXPECT_EQ(line(6)["text"], "Settings");
    int titles = 0, canvases = 0;
    // Kept in a variable because line() returns a temporary, which would be gone while the loop
    // still walks its children.
    const json scene = line(7);
    for (const json& top : scene["children"]) {
        titles += top["name"] == "GameTitle";
        canvases += top["name"] == "Canvas";
    }
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(canvases, 1);
    EXPECT_EQ(line(8)["language"], "En");
    EXPECT_EQ(line(8)["interfaceLanguage"], "English");
    EXPECT_EQ(line(9), json::array());
}

// The interface root carries the screen adaptation's factor.
TEST(SettingsScript, TheCanvasDumpShowsTheScaleFactor) {
    ScriptResult r = RunScript(GameAssets(), "dump Canvas\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 1u);
    // RunScript's screen is 640 x 1136, the size the interface is laid out for, so the factor is
    // exactly 1.
    EXPECT_EQ(json::parse(r.lines[0])["scale"], 1);
}

}  // namespace
}  // namespace velmora::testing
