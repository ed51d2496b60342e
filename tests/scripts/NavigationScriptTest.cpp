/*
 * Plays the real game assets through scripts and checks which screens are shown after clicks,
 * touches and keys. A test builds one script, runs it from start to end, then reads the output
 * lines by index, each parsed as JSON. The index of a line is the position of its `dump`, `state`,
 * `host` or `errors` command among those in the script, so adding or moving such a command shifts
 * the checks below it. One test lays a generated pack over the assets to get a very long list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

using nlohmann::json;

// Every chapter of every indexed file, four sections each, as the chapter list counts them.
int SectionsOfTheShippedIndex() {
    // The total is worked out from the shipped file, so the test holds when chapters are added. A
    // missing file makes parse() throw on the empty stream.
    std::ifstream in(GameAssets() / "Json" / "StageNum" / "StageConfig.json");
    json index = json::parse(in);
    int total = 0;
    // Entries numbered above stageNum are left out. An entry within it whose sectionNum is 3 adds
    // 4 * 3 = 12.
    for (const json& entry : index["stage"])
        if (entry["stageId"].get<int>() <= index["stageNum"].get<int>()) total += 4 * entry["sectionNum"].get<int>();
    return total;
}

// The whole way in for a new player: menu, chapter intro, back to the list, a section, its
// question, and play. The click on the section must come after the list is shown and the game
// panel hidden, as the two `invoke` lines do.
TEST(NavigationScript, AFreshStartThroughTheMenuTheIntroAndTheListIntoPlay) {
    // The quotes belong to the script text: the path has spaces in it and must be read as one
    // argument.
    const std::string list = "\"Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/Stage1/Section1\"";
    const std::string question = "\"Canvas/ShowSectionQuestion/Question Scroll View/Viewport/Content/Question1\"";
    ScriptResult r = RunScript(GameAssets(),
                               "wait 0.98\n"
                               "dump Canvas/StartGame\n"
                               "frames 1\n"
                               "dump Canvas/StartGame\n"
                               "wait 1\n"
                               "click Canvas/StartGame/bg/StartBtn\n"
                               "dump Canvas/GamePanel\n"
                               "dump Canvas/QuestionPanel\n"
                               "dump Canvas/StageStrart\n"
                               "state\n"
                               "click Canvas/StageStrart\n"
                               // What the game screen's back button does.
                               "invoke Canvas/ChoiceLevel Show\n"
                               "invoke Canvas/GamePanel Hide\n"
                               "frames 1\n"
                               "dump Canvas/ChoiceLevel/RigthtNum/RightNumText\n"
                               "click " + list + "\n"
                               "dump Canvas/ShowSectionQuestion\n"
                               "click " + question + "\n"
                               "dump Canvas/GamePanel\n"
                               "dump Canvas/ChoiceLevel\n"
                               "state\n"
                               "errors\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // The twelve lines are nine dumps, two states and one `errors`. A wrong count ends the test
    // before any index is used.
    ASSERT_EQ(r.lines.size(), 12u) << r.errors;
    auto line = [&](size_t i) { return json::parse(r.lines[i]); };
    EXPECT_FALSE(line(0)["shown"]);  // 59 frames: not yet a second
    EXPECT_TRUE(line(1)["shown"]);
    EXPECT_TRUE(line(2)["shown"]);
    EXPECT_TRUE(line(3)["shown"]);
    const json intro = line(4);
    EXPECT_TRUE(intro["shown"]);
    // The title's prefix depends on the language the game reports in `state`, so the check follows
    // that instead of assuming one.
    const std::string prefix = line(5)["language"] == "Cn" ? "日记." : "Diary.";
    // Stays empty if no Title is found under ShowText, and the comparison below then fails with a
    // readable message.
    std::string title;
    for (const json& child : intro["children"])
        if (child["name"] == "ShowText")
            for (const json& t : child["children"])
                if (t["name"] == "Title") title = t["text"];
    EXPECT_EQ(title, prefix + "01");
    // Nothing is solved on a fresh start, so the count begins at 0.
    EXPECT_EQ(line(6)["text"], "0/" + std::to_string(SectionsOfTheShippedIndex()));
    EXPECT_TRUE(line(7)["shown"]);
    EXPECT_TRUE(line(8)["shown"]);
    EXPECT_FALSE(line(9)["shown"]);
    EXPECT_EQ(line(10)["CurrentSectionId"], 1);
    EXPECT_EQ(line(11), json::array());
}

// A list of 40,000 files: a script finds, dumps and clicks the last item by its path while it
// is far from view, then drags the list to its end and clicks it in view.
TEST(NavigationScript, TheLastOfFortyThousandItemsIsDumpedAndClickedByItsPath) {
    // Must outlive the run, which reads its files from this folder.
    TempDir pack;
    json index = {{"stageNum", 40000}, {"stage", json::array()}};
    // Every entry names the same chapter file, so one small file on disk serves all 40,000 items.
    for (int i = 1; i <= 40000; ++i)
        index["stage"].push_back({{"stageId", i}, {"CnStagePath", "Json/Stage/P1"}, {"sectionNum", 1}});
    // The extra braces make `stage` and `section` arrays holding one object each, rather than
    // plain objects.
    const json file = {{"stage", {{{"stageId", 1}, {"stageName", "Far"}, {"section", {{{"sectionId", 1}}}}}}}};
    // An ofstream does not create folders, so they must exist before the two writes. Each stream
    // is a temporary that closes at the end of its statement, which puts the text on disk before
    // the script runs.
    std::filesystem::create_directories(pack.path() / "Json/StageNum");
    std::filesystem::create_directories(pack.path() / "Json/Stage");
    std::ofstream(pack.path() / "Json/StageNum/StageConfig.json") << index.dump();
    std::ofstream(pack.path() / "Json/Stage/P1.json") << file.dump();
    // Opens a quote and leaves it open: each use adds the rest of the path and the closing quote.
    const std::string last = "\"Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/Stage40000";
    // The drag covers 900 + 30,000,000 units, about 750 for each of the 40,000 items. A frame runs
    // after each touch step, so the press, the move and the release arrive in different frames.
    // The first `host` comes before the drag and the second after the click in view, which lets
    // the two clicks be told apart.
    ScriptResult r = RunScriptWithPacks(GameAssets(), {pack.path()},
                                        "wait 2\n"
                                        "click Canvas/StartGame/bg/StartBtn\n"
                                        "click Canvas/StageStrart\n"
                                        "invoke Canvas/ChoiceLevel Show\n"
                                        "invoke Canvas/GamePanel Hide\n"
                                        "frames 1\n"
                                        "dump " + last + "\"\n"
                                        "click " + last + "/ContinueBtn\"\n"
                                        "dump " + last + "/Section1/Conent\"\n"
                                        "host\n"
                                        // One long drag to the end of the list.
                                        "touch began 0 320 900\n"
                                        "frames 1\n"
                                        "touch moved 0 320 -30000000\n"
                                        "frames 1\n"
                                        "touch ended 0 320 -30000000\n"
                                        "frames 2\n"
                                        "click " + last + "/Section1\"\n"
                                        "host\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.lines.size(), 4u) << r.errors;
    const json item = json::parse(r.lines[0]);
    // The item is far out of view here, yet its dump must list the full set of children in this
    // order.
    std::vector<std::string> parts;
    for (const json& child : item["children"]) parts.push_back(child["name"]);
    EXPECT_EQ(parts, (std::vector<std::string>{"StageTitle", "Section1", "Section2", "Section3", "Section4",
                                               "ContinueBtn"}));
    EXPECT_EQ(json::parse(r.lines[1])["text"], "Far");
    // Picks the toast texts out of a `host` line and passes over other calls, so the checks do not
    // depend on what else the game asked of the host.
    auto toasts = [&](size_t line) {
        std::vector<std::string> out;
        const json calls = json::parse(r.lines[line]);
        for (const json& call : calls)
            if (call["method"] == "makeToast") out.push_back(call["args"][0]);
        return out;
    };
    EXPECT_EQ(toasts(2), std::vector<std::string>{}) << "a tap outside the window reaches nothing";
    // The host's list grows through the run, so exactly one toast here means the drag made none
    // either. Item 40000 is still locked, and the message names the one before it: 40000 - 1 =
    // 39999.
    EXPECT_EQ(toasts(3), std::vector<std::string>{"Solve case file 39999 first"});
}

// A keyboard player: Enter takes each screen's default button, Escape steps back one screen
// at a time, and only on the start menu do two presses quit.
TEST(NavigationScript, EnterAndEscapeStepThroughTheScreensAndQuitFromTheStartMenu) {
    // The opening wait goes past the first second, before which the menu is not shown. The
    // one-second waits let a screen change finish before the next dump or key.
    ScriptResult r = RunScript(GameAssets(),
                               "wait 2\n"
                               "key Return\n"  // start
                               "wait 1\n"
                               "dump Canvas/StageStrart\n"
                               "key Return\n"  // the chapter intro, onto the game (Escape steps back)
                               "wait 1\n"
                               "dump Canvas/StageStrart\n"
                               "key Return\n"  // the question card's start investigating
                               "wait 1\n"
                               "dump Canvas/QuestionPanel\n"
                               "key Return\n"  // the tutorial's button
                               "wait 1\n"
                               "dump Canvas/GamePanel/Tutorial\n"
                               "key Escape\n"  // the game screen's back button
                               "wait 1\n"
                               "dump Canvas/ChoiceLevel\n"
                               "key Escape\n"  // the list's back button
                               "wait 1\n"
                               "dump Canvas/StartGame\n"
                               "key Escape\n"
                               "key Escape\n"
                               "dump Canvas/StartGame\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // The script has seven dumps, but the last prints nothing: the second Escape ends the run, and
    // the quit event takes the seventh line. A game that kept running would print a dump there
    // instead.
    ASSERT_EQ(r.lines.size(), 7u) << r.errors;
    auto line = [&](size_t i) { return json::parse(r.lines[i]); };
    EXPECT_TRUE(line(0)["shown"]);
    EXPECT_FALSE(line(1)["shown"]);
    EXPECT_FALSE(line(2)["shown"]);
    EXPECT_FALSE(line(3)["active"]);
    EXPECT_TRUE(line(4)["shown"]);
    EXPECT_TRUE(line(5)["shown"]);
    EXPECT_EQ(line(6), (json{{"event", "quit"}}));
}

}  // namespace
}  // namespace velmora::testing
