/*
 * Checks how level JSON becomes chapters and sections, from the parser up to a started game. The
 * parsing tests call GameDataManager on a bare test engine and look at the parsed values, the
 * returned counts and the logged errors. The loading tests write an index and level files into a
 * temporary pack, start a Game on it and look at which files ended up in the list, and in what
 * order. Both kinds hold to the same rule: a file that does not read is left out whole and costs
 * one logged line, and the files around it still load.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/GameDataManager.h"
#include "core/LevelDataError.h"
#include "core/LocalizationManager.h"
#include "support/TestEngine.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own engine, an empty
// log and no level data.
class LevelDataParsing : public ::testing::Test {
protected:
    testing_support::TestEngine engine;
    // Reaches the data manager that belongs to this fixture's engine, so what it logs arrives in
    // engine.log.
    GameDataManager& Data() { return GameServices::Of(engine.engine).data; }
};

// Keys match by exact case: "StageName" is not stageName, so the name stays empty. Unknown keys
// such as "colour" and "extra" are passed over without an error, and absent ones leave zero, false
// or an empty string.
TEST_F(LevelDataParsing, TakesExactKeysAndLeavesTheRestAtZero) {
    JsonData data = GameDataManager::ParseJsonData(R"({
        "stage": [{
            "stageId": 2, "StageName": "wrong case", "illust": "a.png", "colour": "ignored",
            "section": [
                {"sectionId": 1, "answer_x": -40, "answer_y": 55, "isPrefect": true, "hint": "h"},
                {"sectionId": 2, "SectionName": "wrong case"}
            ]
        }, {}],
        "extra": [1, 2, 3]
    })");
    ASSERT_EQ(data.stage.size(), 2u);
    const StageData& stage = data.stage[0];
    EXPECT_EQ(stage.stageId, 2);
    EXPECT_EQ(stage.stageName, "");
    EXPECT_EQ(stage.illust, "a.png");
    EXPECT_FALSE(stage.isStageOpen);
    ASSERT_EQ(stage.section.size(), 2u);
    EXPECT_EQ(stage.section[0].answer_x, -40);
    EXPECT_EQ(stage.section[0].answer_y, 55);
    EXPECT_EQ(stage.section[0].hint, "h");
    EXPECT_TRUE(stage.section[0].isPrefect);
    EXPECT_FALSE(stage.section[1].isPrefect);
    EXPECT_EQ(stage.section[1].sectionName, "");
    // An empty object still counts as a chapter, so the chapters after it would keep their places.
    EXPECT_EQ(data.stage[1].stageId, 0);
    EXPECT_TRUE(data.stage[1].section.empty());

    // The index follows the same rule: "StageNum" is ignored, and stageNum stays 0 although one
    // entry is listed, so the number is not worked out from the list.
    StageConfigData index = GameDataManager::ParseStageConfig(
        R"({"StageNum": 9, "stage": [{"stageId": 1, "CnStagePath": "a", "EnStagePath": "b", "sectionNum": 3}]})");
    EXPECT_EQ(index.stageNum, 0);
    ASSERT_EQ(index.stage.size(), 1u);
    EXPECT_EQ(index.stage[0].CnStagePath, "a");
    EXPECT_EQ(index.stage[0].EnStagePath, "b");
    EXPECT_EQ(index.stage[0].RuStagePath, "");
    EXPECT_EQ(index.stage[0].sectionNum, 3);
}

// The return value is the count of files taken in, here 0. Absent and empty text are treated
// alike, and neither logs an error.
TEST_F(LevelDataParsing, AbsentOrEmptyTextChangesNothing) {
    GameDataManager& data = Data();
    EXPECT_EQ(data.UpdateStageNum(std::nullopt), 0);
    EXPECT_EQ(data.UpdateStageNum(std::string()), 0);
    EXPECT_EQ(data.UpdateData(std::nullopt), 0);
    EXPECT_EQ(data.UpdateData(std::string()), 0);
    EXPECT_EQ(data.stageConfig, nullptr);
    EXPECT_TRUE(data.jsonDataList->empty());
    EXPECT_TRUE(engine.log.errors().empty());

    // Each call appends one file to the list, while jsonData holds the file read last, which is
    // why it shows stageId 2 at the end.
    EXPECT_EQ(data.UpdateData(std::string(R"({"stage": [{"stageId": 1}]})")), 1);
    EXPECT_EQ(data.UpdateData(std::string(R"({"stage": [{"stageId": 2}]})")), 1);
    ASSERT_EQ(data.jsonDataList->size(), 2u);
    EXPECT_EQ((*data.jsonDataList)[1].stage[0].stageId, 2);
    EXPECT_EQ(data.jsonData.stage[0].stageId, 2);
}

// Holds bare pointers, so the texts must live as long as the tests: they are literals or strings
// at namespace scope.
struct BrokenText {
    const char* name;
    const char* text;
    const char* message;  // part of the logged line after the source
};
// GoogleTest finds this by the parameter's type, so it has to stay in the same namespace as
// BrokenText. Without it, a failure would print raw bytes or pointers in place of the case's name.
void PrintTo(const BrokenText& c, std::ostream* os) { *os << c.name; }

class BrokenLevelData : public LevelDataParsing, public ::testing::WithParamInterface<BrokenText> {};

// A broken file is logged once with its path and skipped whole: nothing is appended.
TEST_P(BrokenLevelData, IsLoggedWithItsPathAndSkipped) {
    const BrokenText& c = GetParam();
    GameDataManager& data = Data();
    // The second argument names the source, and the logged line has to begin with it.
    EXPECT_EQ(data.UpdateData(std::string(c.text), "Json/Stage/Broken"), 0);
    EXPECT_TRUE(data.jsonDataList->empty());
    EXPECT_TRUE(data.jsonData.stage.empty());
    ASSERT_EQ(engine.log.errors().size(), 1u);
    const std::string& line = engine.log.errors()[0];
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix: the path must open the line, not just occur in it.
    EXPECT_EQ(line.rfind("Json/Stage/Broken: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.message), std::string::npos) << line;
}

// A key the reader ignores still may not nest without bound.
const std::string kDeepExtra = R"({"stage": [], "extra": )" + std::string(200000, '[') + std::string(200000, ']') + "}";

// Puts separators between items only, as JSON allows no trailing comma: Repeated("[1, 2]", 3)
// gives "[1, 2], [1, 2], [1, 2]". With n at 0 the result is empty.
std::string Repeated(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + item;
    return out;
}
// One shape over the limit of 16. Kept as a named string because the case below stores only its
// c_str().
const std::string kSeventeenCircles =
    R"({"stage": [{"section": [{"answer_area": [)" + Repeated(R"({"circle": [0, 0, 9]})", 17) + "]}]}]}";
// One corner over the limit of 64, each corner being a valid pair, so that the count is the sole
// reason to refuse it.
const std::string kPolygonOf65 =
    R"({"stage": [{"section": [{"answer_area": [{"polygon": [)" + Repeated("[1, 2]", 65) + "]}]}]}]}";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevelData,
    ::testing::Values(
        BrokenText{"NotJson", R"({"stage": [)", "line 1, column 12"},
        BrokenText{"TrailingComma", "{\"stage\": [\n{\"stageId\": 1},\n]}", "line 3, column 1"},
        BrokenText{"StringForInteger", R"({"stage": [{"stageId": "1"}]})",
                   "stage[0].stageId: expected an integer, found a string"},
        BrokenText{"NullForInteger", R"({"stage": [{"section": [{"answer_x": null}]}]})",
                   "stage[0].section[0].answer_x: expected an integer, found null"},
        BrokenText{"Fraction", R"({"stage": [{"section": [{}, {"answer_w": 1.5}]}]})",
                   "stage[0].section[1].answer_w: expected an integer, found a fraction"},
        BrokenText{"BeyondInt32", R"({"stage": [{"stageId": 2147483648}]})",
                   "2147483648 does not fit a 32-bit integer"},
        BrokenText{"BelowInt32", R"({"stage": [{"stageId": -2147483649}]})",
                   "-2147483649 does not fit a 32-bit integer"},
        BrokenText{"ObjectForList", R"({"stage": {"stageId": 1}})", "stage: expected a list, found an object"},
        BrokenText{"NumberInList", R"({"stage": [{"section": [3]}]})", "stage[0].section[0]: expected an object"},
        BrokenText{"NumberForText", R"({"stage": [{"stageName": 7}]})", "stage[0].stageName: expected a string"},
        BrokenText{"StringForFlag", R"({"stage": [{"isStageOpen": "true"}]})",
                   "stage[0].isStageOpen: expected true or false"},
        BrokenText{"ListAtTop", R"([{"stage": []}])", "the text: expected an object, found a list"},
        BrokenText{"NestedTooDeep", kDeepExtra.c_str(), "nested deeper than 64 levels"},
        BrokenText{"AreaEmpty", R"({"stage": [{"section": [{"answer_area": []}]}]})",
                   "stage[0].section[0].answer_area: holds 0 shapes, expected 1 to 16"},
        BrokenText{"AreaOfTooManyShapes", kSeventeenCircles.c_str(), "answer_area: holds 17 shapes, expected 1 to 16"},
        BrokenText{"AreaShapeOfNoKnownKind", R"({"stage": [{"section": [{"answer_area": [{"square": [0, 0, 9]}]}]}]})",
                   "stage[0].section[0].answer_area[0]: expected one key, \"circle\" or \"polygon\""},
        BrokenText{"AreaShapeOfBothKinds",
                   R"({"stage": [{"section": [{"answer_area": [{"circle": [0, 0, 9], "polygon": []}]}]}]})",
                   "answer_area[0]: expected one key"},
        BrokenText{"AreaCircleOfTwoNumbers", R"({"stage": [{"section": [{"answer_area": [{"circle": [0, 0]}]}]}]})",
                   "answer_area[0].circle: holds 2 numbers, expected 3"},
        BrokenText{"AreaCircleOfNoRadius", R"({"stage": [{"section": [{"answer_area": [{"circle": [0, 0, 0]}]}]}]})",
                   "answer_area[0].circle: the radius is not above 0"},
        // A circle wider than the picture is tall would take taps anywhere on it.
        BrokenText{"AreaCircleLargerThanThePicture",
                   R"({"stage": [{"section": [{"answer_area": [{"circle": [0, 0, 400.5]}]}]}]})",
                   "answer_area[0].circle: the radius 400.5 is larger than the picture (at most 400)"},
        BrokenText{"AreaCircleOfTheLargestWholeRadius",
                   R"({"stage": [{"section": [{"answer_area": [{"circle": [0, 0, 18446744073709551615]}]}]}]})",
                   "answer_area[0].circle: the radius 18446744073709551615 is larger than the picture"},
        BrokenText{"AreaPolygonOfTwoCorners",
                   R"({"stage": [{"section": [{"answer_area": [{"polygon": [[0, 0], [9, 9]]}]}]}]})",
                   "answer_area[0].polygon: holds 2 corners, expected 3 to 64"},
        BrokenText{"AreaPolygonOfTooManyCorners", kPolygonOf65.c_str(), "polygon: holds 65 corners, expected 3 to 64"},
        BrokenText{"AreaCornerOfAString",
                   R"({"stage": [{"section": [{"answer_area": [{"polygon": [[0, 0], [9, "9"], [0, 9]]}]}]}]})",
                   "answer_area[0].polygon[1][1]: expected a number, found a string"},
        BrokenText{"NumberBeyondADouble", R"({"stage": [{"stageId": 1, "section": [{"answer_x": 1e400}]}]})",
                   "a number too large to read"}),
    [](const auto& info) { return std::string(info.param.name); });

// A circle fills x, y and r and leaves corners empty, whereas a polygon fills corners, so an empty
// corners list tells a circle. A section without the key gets an empty area and no error, unlike
// the explicit empty list that "AreaEmpty" refuses.
TEST_F(LevelDataParsing, AnAnswerAreaKeepsItsShapesInOrder) {
    JsonData data = GameDataManager::ParseJsonData(R"({"stage": [{"section": [{"answer_x": 1, "answer_area": [
        {"circle": [-20.5, 30, 12]}, {"polygon": [[0, 0], [100, 0], [100, -40.25]]}]}, {}]}]})");
    const std::vector<AnswerShape>& area = data.stage[0].section[0].answer_area;
    ASSERT_EQ(area.size(), 2u);
    EXPECT_TRUE(area[0].corners.empty());
    // Exact comparison of doubles holds here because -20.5, 30 and 12 have exact binary forms, as
    // does the -40.25 below.
    EXPECT_EQ((std::array{area[0].x, area[0].y, area[0].r}), (std::array{-20.5, 30.0, 12.0}));
    EXPECT_EQ(area[1].corners, (std::vector<std::array<double, 2>>{{0, 0}, {100, 0}, {100, -40.25}}));
    EXPECT_TRUE(data.stage[0].section[1].answer_area.empty());
}

// The accepted side of the range; "BeyondInt32" and "BelowInt32" cover the first values outside
// it.
TEST_F(LevelDataParsing, IntegersAtTheEdgesOf32BitsAreKept) {
    JsonData data = GameDataManager::ParseJsonData(
        R"({"stage": [{"stageId": 2147483647, "section": [{"sectionId": -2147483648}]}]})");
    EXPECT_EQ(data.stage[0].stageId, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not be an int expression.
    EXPECT_EQ(data.stage[0].section[0].sectionId, -2147483647 - 1);
}

// ---- loading through the game manager's creation step ----

// An English system reads the English files; the pack has one for file 1 only, so files 2
// and 3 are read in Chinese, and one warning says so.
TEST(LevelDataLoading, LoadsTheFilesOfTheInterfaceLanguageInIndexOrder) {
    Game game({.packs = {ThreeFilePack()}});
    UIGameManager& m = game.manager();
    ASSERT_NE(m.levels().jsonDataList, nullptr);
    // Compares pointers: the manager and the services must share one list, not hold equal copies.
    EXPECT_EQ(m.levels().jsonDataList, game.services().data.jsonDataList);
    ASSERT_EQ(m.levels().jsonDataList->size(), 3u);
    std::vector<size_t> chapters;
    // The three files differ in their number of chapters, so the counts 5, 6 and 4 show both that
    // each was loaded and that the index order was kept.
    for (const JsonData& f : *m.levels().jsonDataList) chapters.push_back(f.stage.size());
    EXPECT_EQ(chapters, (std::vector<size_t>{5, 6, 4}));
    // The arguments are chapter then file, both counted from 1: (4, 3) is the fourth chapter of
    // the third file. The "en-" prefix shows that file 1 came from its English version, and the
    // bare F3C4 that file 3 did not.
    EXPECT_EQ(m.levels().GetStage(2, 1)->stageName, "en-F1C2");
    EXPECT_EQ(m.levels().GetStage(4, 3)->stageName, "F3C4");
    EXPECT_EQ(game.warnings(), std::vector<std::string>{
                                   "Json/StageNum/StageConfig: no level data in the interface language for file 2 "
                                   "(EnStagePath Json/Stage/F2_en is missing or empty); file 3 (EnStagePath "
                                   "Json/Stage/F3_en is missing or empty); CnStagePath is shown instead"});
    EXPECT_EQ(m.levels().stageconfig->stageNum, 3);
    EXPECT_EQ(m.language(), "En");
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

// One index with its level files and the outcome. An entry in files adds a file or replaces one of
// the three default ones.
struct IndexCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> loadedFirstChapters;  // stageName of each loaded file's first chapter
    // False means the list pointer stays null, which is a different outcome from a list that is
    // set but empty.
    bool listSet;
    std::vector<std::string> errors;  // beginnings of the logged lines, in order
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class IndexLoading : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexLoading, LoadsWhatTheIndexAllows) {
    const IndexCase& c = GetParam();
    TempDir pack;
    std::map<std::string, std::string> files = {
        {"Json/Stage/A.json", R"({"stage": [{"stageId": 1, "stageName": "A1"}]})"},
        {"Json/Stage/B.json", R"({"stage": [{"stageId": 1, "stageName": "B1"}]})"},
        {"Json/Stage/C.json", R"({"stage": [{"stageId": 1, "stageName": "C1"}]})"},
    };
    // Assignment overwrites a default file of the same path, which is how a case swaps B.json for
    // an empty or broken one.
    for (const auto& [path, text] : c.files) files[path] = text;
    WriteFiles(pack.path(), files);

    Game game({.packs = {pack.path()}});
    UIGameManager& m = game.manager();
    // Asserted first, so that the loop below sees a null list only where the case expects one.
    ASSERT_EQ(m.levels().jsonDataList != nullptr, c.listSet);
    std::vector<std::string> loaded;
    if (m.levels().jsonDataList)
        for (const JsonData& f : *m.levels().jsonDataList)
            loaded.push_back(f.stage.empty() ? "" : f.stage[0].stageName);
    EXPECT_EQ(loaded, c.loadedFirstChapters);

    // The loading errors come first; whatever the start step logs after them is not ours here.
    ASSERT_GE(game.errors().size(), c.errors.size());
    // The case gives just the beginning of each line, so the rest of a message may change without
    // breaking the test. The order has to match.
    for (size_t i = 0; i < c.errors.size(); ++i)
        EXPECT_EQ(game.errors()[i].rfind(c.errors[i], 0), 0u) << game.errors()[i];
    // Surplus errors count as a failure only when the list was set; with a null list, later lines
    // are let through.
    if (game.errors().size() > c.errors.size() && c.listSet)
        ADD_FAILURE() << "unexpected error: " << game.errors()[c.errors.size()];
    // The creation step goes on to the dictionary whatever became of the level data.
    EXPECT_EQ(game.services().texts.language, "English");
    // The dictionary must be usable even when the index was broken and no level was loaded.
    EXPECT_EQ(game.services().texts.GetValue("question_title"), "Question");
}

// The entries name Chinese files alone, though these games run in English. The fallback warnings
// this brings are not checked here.
const char* kIndexABC = R"({"stageNum": 3, "stage": [
    {"stageId": 1, "CnStagePath": "Json/Stage/A", "sectionNum": 1},
    {"stageId": 2, "CnStagePath": "Json/Stage/B", "sectionNum": 1},
    {"stageId": 3, "CnStagePath": "Json/Stage/C", "sectionNum": 1}]})";

// X is in neither the default files nor the case's own, so the second entry points to a file that
// does not exist.
const char* kIndexAXC = R"({"stageNum": 3, "stage": [
    {"stageId": 1, "CnStagePath": "Json/Stage/A", "sectionNum": 1},
    {"stageId": 2, "CnStagePath": "Json/Stage/X", "sectionNum": 1},
    {"stageId": 3, "CnStagePath": "Json/Stage/C", "sectionNum": 1}]})";

// Lists two files whatever n is, so that stageNum and the number of entries can disagree.
std::string IndexWithStageNum(int n) {
    return R"({"stageNum": )" + std::to_string(n) + R"(, "stage": [
        {"stageId": 1, "CnStagePath": "Json/Stage/A", "sectionNum": 1},
        {"stageId": 2, "CnStagePath": "Json/Stage/B", "sectionNum": 1}]})";
}

const std::string kIndex = "Json/StageNum/StageConfig.json";

// The stageNum cases share an index of two entries: 0 and -2 load nothing and are both reported as
// 0 files, while 5 loads the two that exist and logs the mismatch. An index that is empty or does
// not read leaves the list null. If it does not read, the parser's line comes first and the
// general one second, so both are listed in that order.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexLoading,
    ::testing::Values(
        IndexCase{"AllThree", {{kIndex, kIndexABC}}, {"A1", "B1", "C1"}, true, {}},
        IndexCase{"MissingFileIsSkippedSilently", {{kIndex, kIndexAXC}}, {"A1", "C1"}, true, {}},
        IndexCase{
            "EmptyFileIsSkippedSilently", {{kIndex, kIndexABC}, {"Json/Stage/B.json", ""}}, {"A1", "C1"}, true, {}},
        IndexCase{"BrokenFileIsLoggedAndSkipped",
                  {{kIndex, kIndexABC}, {"Json/Stage/B.json", R"({"stage": [{"stageId": "one"}]})"}},
                  {"A1", "C1"},
                  true,
                  {"Json/Stage/B: stage[0].stageId: expected an integer"}},
        IndexCase{"StageNumZeroLoadsNothingButSetsTheList",
                  {{kIndex, IndexWithStageNum(0)}},
                  {},
                  true,
                  {"no level data to play (Json/StageNum/StageConfig lists 0 files to play and none of them loaded)"}},
        IndexCase{"NegativeStageNumLoadsNothing",
                  {{kIndex, IndexWithStageNum(-2)}},
                  {},
                  true,
                  {"no level data to play (Json/StageNum/StageConfig lists 0 files"}},
        IndexCase{"StageNumBeyondTheEntries",
                  {{kIndex, IndexWithStageNum(5)}},
                  {"A1", "B1"},
                  true,
                  {"Json/StageNum/StageConfig: stageNum is 5 but the index lists 2 files"}},
        IndexCase{"EmptyIndex", {{kIndex, ""}}, {}, false, {"文件不存在"}},
        IndexCase{"BrokenIndex",
                  {{kIndex, "{\"stageNum\": 3,\n \"stage\": [}"}},
                  {},
                  false,
                  {"Json/StageNum/StageConfig: [json.exception.parse_error.101] parse error at line 2, column 12",
                   "文件不存在"}},
        IndexCase{"IndexOfTheWrongKind",
                  {{kIndex, R"({"stageNum": 3.5, "stage": []})"}},
                  {},
                  false,
                  {"Json/StageNum/StageConfig: stageNum: expected an integer, found a fraction", "文件不存在"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same file number can mean two things after a skip. GetStage counts the files that loaded, so
// with the second one missing its file 2 is C. GetSectionNum counts index entries, so its 2 is
// still the missing file with 7 sections, and C remains 3 with 2 sections. Code that passes one
// number to both has to allow for this.
TEST(LevelDataLoading, SkippedFileShiftsLaterFilesButNotTheIndex) {
    TempDir pack;
    WriteFiles(pack.path(), {{kIndex, R"({"stageNum": 3, "stage": [
                                 {"stageId": 1, "CnStagePath": "Json/Stage/A", "sectionNum": 1},
                                 {"stageId": 2, "CnStagePath": "Json/Stage/Gone", "sectionNum": 7},
                                 {"stageId": 3, "CnStagePath": "Json/Stage/C", "sectionNum": 2}]})"},
                             {"Json/Stage/A.json", R"({"stage": [{"stageId": 1, "stageName": "A1"}]})"},
                             {"Json/Stage/C.json", R"({"stage": [{"stageId": 1, "stageName": "C1"}]})"}});
    Game game({.packs = {pack.path()}});
    UIGameManager& m = game.manager();
    EXPECT_EQ(m.levels().GetStage(1, 2)->stageName, "C1");
    EXPECT_EQ(m.levels().GetSectionNum(2), 7);
    EXPECT_EQ(m.levels().GetSectionNum(3), 2);
}

}  // namespace
}  // namespace velmora::testing
