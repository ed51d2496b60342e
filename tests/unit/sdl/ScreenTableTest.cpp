/*
 * Plays scripted tours of the game on a headless platform and fails where a label on a visited
 * screen does not fit its rect. Play runs a script through the ScriptRunner with a CheckingHost,
 * which answers `screenshot` by walking the scene with a LabelChecker instead of saving a picture.
 * The checker asks a real SdlRenderer for the layout of the labels in sight and writes complaints
 * and sizes into the host's lists, which Play copies into a Played. The tests then hold shots,
 * drawn texts and dumped nodes against the level data, so a tour that went astray does not pass
 * merely because nothing was complained of.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "app/RunnerHost.h"
#include "app/ScriptRunner.h"
#include "core/GameDataManager.h"
#include "core/LevelData.h"
#include "core/LocalizationManager.h"
#include "engine/Renderer.h"
#include "frontend/headless/HeadlessPlatform.h"
#include "frontend/sdl/drawing/SdlRenderer.h"
#include "support/TempDir.h"

namespace velmora::testing {
namespace {

using engine::Quad;
using engine::Vec2;

// An upright rectangle with y growing upwards, so bottom is the smaller number.
struct Box {
    float left, bottom, right, top;
    // Strict comparisons: boxes that only share an edge do not meet, so a label lying exactly
    // against the clip's edge counts as out of sight.
    bool Meets(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// The smallest upright box round the four corners. Taking the minimum and maximum makes the order
// of the corners irrelevant; for a turned quad the box is larger than the quad itself.
Box BoxOf(const Quad& q) {
    Box b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (const Vec2& p : q) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
    }
    return b;
}

// One label as laid out for a shot. pixelSize equal to fullSize means the text was not shrunk to
// fit, which the diary check relies on.
struct DrawnLabel {
    std::string text;
    int pixelSize, fullSize;  // drawn at, and before any shrinking
};

// Lays out every label the scene draws on screen as the window's renderer would, and
// keeps those that did not fit their rect.
class LabelChecker : public engine::Renderer {
public:
    // problems and drawn are held by reference and filled while the scene is drawn, so both must
    // outlive the checker. The host passes its own members.
    LabelChecker(sdl::SdlRenderer& renderer, Vec2 screen, std::string shot, std::vector<std::string>& problems,
                 std::vector<DrawnLabel>& drawn)
        : renderer_(renderer), shot_(std::move(shot)), problems_(problems), drawn_(drawn) {
        // The scene's origin is the middle of the screen: a 640x1136 screen gives -320..320 across
        // and -568..568 up. This first clip stays at the bottom of the stack, so clips_.back() is
        // valid as long as pops match pushes.
        clips_.push_back({-screen.x / 2, -screen.y / 2, screen.x / 2, screen.y / 2});
    }
    void BeginFrame() override {}
    void EndFrame() override {}
    void DrawPicture(const engine::PictureDraw&) override {}
    // Stores the overlap with the clip already in force, so the top of the stack alone stands for
    // all the clips round a label. On the 640 wide screen, a rect from -400 to 100 leaves -320 to
    // 100.
    void PushClip(const Quad& rect) override {
        Box b = BoxOf(rect), c = clips_.back();
        clips_.push_back({std::max(b.left, c.left), std::max(b.bottom, c.bottom), std::min(b.right, c.right),
                          std::min(b.top, c.top)});
    }
    void PopClip() override { clips_.pop_back(); }
    void DrawLabel(const engine::LabelDraw& label) override {
        // Either factor at zero hides the label, so a faded-out panel's text is not judged.
        if (label.alpha * label.color.a <= 0) return;
        // Also skips an empty text, for which the search finds nothing either.
        if (label.text.find_first_not_of(" \n") == std::string_view::npos) return;
        if (!BoxOf(label.rect).Meets(clips_.back())) return;  // scrolled or slid out of sight
        // Counted before the layout is asked for, so a label without a layout still counts as
        // drawn and is reported once, as that problem only.
        ++labels;
        const sdl::CachedLabel* l = renderer_.LayOut(label);
        if (!l) {
            problems_.push_back(shot_ + ": no layout for \"" + std::string(label.text) + "\"");
            return;
        }
        // The full size is the font size times the view's scale and the label's own, rounded to
        // whole pixels: 30 at a view scale of 1.5 and a label scale of 1 gives 45. It is rounded
        // so that it can be compared exactly with the size used.
        drawn_.push_back({std::string(label.text), l->pixelSize,
                          static_cast<int>(std::lround(static_cast<float>(label.fontSize) *
                                                       renderer_.view().scale() * label.scale))});
        // The faults are gathered into one message, since a label can be both too tall and too
        // wide, and one entry per label keeps the report readable.
        std::string what;
        if (l->cutLines) what += " lines below the rect";
        if (l->cutWidth) what += " wider than the rect";
        if (l->cutWord) what += " a word cut";
        if (!what.empty())
            problems_.push_back(shot_ + ":" + what + " at " + std::to_string(l->pixelSize) + " px: \"" +
                                std::string(label.text) + "\"");
    }
    int labels = 0;

private:
    sdl::SdlRenderer& renderer_;
    std::string shot_;
    std::vector<std::string>& problems_;
    std::vector<DrawnLabel>& drawn_;
    // Each entry is already cut to the one below it.
    std::vector<Box> clips_;
};

// The runner's host: each `screenshot NAME` of the script checks the labels of that frame.
class CheckingHost : public app::RunnerHost {
public:
    // The canvas has one pixel for each unit of the screen, and RendererFor uses the same size for
    // both sides of the view.
    CheckingHost(headless::HeadlessPlatform& platform, Vec2 screen)
        : platform_(platform),
          screen_(screen),
          canvas_(static_cast<int>(screen.x), static_cast<int>(screen.y)) {}

    std::vector<std::string> opened() const override { return platform_.opened(); }
    void ResetQuit() override { platform_.ResetQuit(); }
    // The renderer measures text for the game (the diary's entries) as the window's does.
    void FrameDone(engine::Engine& engine) override { RendererFor(engine); }
    // No picture is written: the path serves only as the name under which the shot and its labels
    // are kept.
    std::optional<std::string> Screenshot(engine::Engine& engine, const std::filesystem::path& file) override {
        RendererFor(engine);
        // Indexing the map creates the shot's list on first use. A name used twice in a script
        // would add to the same list, so names within a script should differ.
        LabelChecker checker(*renderer_, screen_, file.string(), problems, drawn[file.string()]);
        renderer_->BeginFrame();
        // The scene is drawn into the checker, not the renderer, which is used only to lay out the
        // labels it is asked for.
        engine::DrawScene(engine.scene(), checker);
        renderer_->EndFrame();
        shots.push_back(file.string());
        // Without this, a blank or wholly hidden screen would pass, having no label to find fault
        // with.
        if (checker.labels == 0) problems.push_back(file.string() + ": no label drawn");
        return std::nullopt;
    }

    std::vector<std::string> shots, problems;
    std::map<std::string, std::vector<DrawnLabel>> drawn;  // by shot

private:
    // Makes a renderer the first time an engine is seen and keeps it while the same engine comes
    // back. The renderer is built on the engine's resources, so another engine needs another
    // renderer. The engine is told of it by bare pointer, so the host must stay alive while the
    // engine measures text.
    void RendererFor(engine::Engine& engine) {
        if (&engine == engine_) return;
        renderer_ = std::make_unique<sdl::SdlRenderer>(canvas_.renderer(), engine.resources(), log_);
        renderer_->SetView(sdl::ViewTransform(screen_, screen_));
        engine_ = &engine;
        engine.SetTextMeasure(renderer_.get());
    }

    headless::HeadlessPlatform& platform_;
    Vec2 screen_;
    testing_support::Canvas canvas_;
    engine::Log log_{engine::Log::SilentSink()};
    // Declared after canvas_ and log_, which it is built from: members are destroyed in reverse
    // order, so the renderer goes first.
    std::unique_ptr<sdl::SdlRenderer> renderer_;
    const engine::Engine* engine_ = nullptr;
};

// The node that both scripts tap with `tapat` before they press the answer button.
const char* const kImage = "Canvas/GamePanel/UI/GameImageMask/GameImage";

// Every screen a player meets, from a fresh start: each `screenshot` names one.
const std::string kTour = std::string() +
                          "frames 1\n"
                          "screenshot start_picture\n"
                          "wait 2\n"
                          "screenshot start_menu\n"
                          "click Canvas/StartGame/bg/StartBtn\n"
                          "wait 1\n"
                          "screenshot chapter_intro\n"
                          "click Canvas/StageStrart\n"
                          "wait 1\n"
                          "screenshot question_card\n"
                          "click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n"
                          "wait 1\n"
                          "screenshot tutorial\n"
                          "invoke Canvas/GamePanel CloseTutorial\n"
                          "wait 1\n"
                          "screenshot game_screen\n"
                          "invoke Canvas/HintPanel Show\n"
                          "wait 1\n"
                          "screenshot hint\n"
                          "invoke Canvas/HintPanel OnCloseBtn\n"
                          "invoke Canvas/WrongPanel Show\n"
                          "wait 1\n"
                          "screenshot wrong\n"
                          "invoke Canvas/WrongPanel Hide\n"
                          "invoke Canvas/ConfigPanel Show\n"
                          "wait 1\n"
                          "screenshot settings\n"
                          "invoke Canvas/ConfigPanel ClosePanel\n"
                          "wait 1\n"
                          // The first section solved: its entry in the diary holds the long answer.
                          "tapat " + kImage + " 216 -200\n"
                          "click Canvas/GamePanel/UI/AnswerBtn\n"
                          "wait 3\n"
                          "screenshot right\n"
                          "invoke Canvas/RigthtPanel Hide\n"
                          "invoke Canvas/SolvePanel Show\n"
                          "wait 1\n"
                          "screenshot solved\n"
                          "click Canvas/SolvePanel/NextBtn\n"
                          "wait 2\n"
                          "invoke Canvas/QuestionPanel OnCloseBtn\n"
                          "click GameTitle/LogBtn\n"
                          "wait 2\n"
                          "screenshot diary\n"
                          "dump \"Canvas/LogPanel/bg/ShowTextBG/Diary Scroll View/Viewport/Content\"\n"
                          "invoke Canvas/LogPanel OnCloseBtn\n"
                          "wait 1\n"
                          "invoke Canvas/ChoiceLevel Show\n"
                          "invoke Canvas/GamePanel Hide\n"
                          "wait 1\n"
                          "screenshot chapter_list\n"
                          "click \"Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/Stage1/Section1\"\n"
                          "wait 1\n"
                          "screenshot question_list\n";

// With no stamina left, an answer brings up the out-of-stamina card.
const std::string kNoStamina = std::string() +
                               "wait 2\n"
                               "click Canvas/StartGame/bg/StartBtn\n"
                               "wait 1\n"
                               "click Canvas/StageStrart\n"
                               "wait 1\n"
                               "click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n"
                               "invoke Canvas/GamePanel CloseTutorial\n"
                               "wait 1\n"
                               "tapat " + kImage + " 0 0\n"
                               "click Canvas/GamePanel/UI/AnswerBtn\n"
                               "wait 1\n"
                               "screenshot out_of_stamina\n"
                               "dump Canvas/GamePanel/TiliTip\n";

// What is left of a run once Play's host and temporary folder are gone. dumps holds one parsed
// object for each line the script printed, in script order.
struct Played {
    std::vector<std::string> shots, problems;
    std::string errors;
    std::vector<nlohmann::json> dumps;
    std::map<std::string, std::vector<DrawnLabel>> drawn;
    int exitCode = 0;
};

// Runs one script in a data folder of its own, so no progress carries over from one run to the
// next. With empty prefs no file is written and the game starts fresh.
Played Play(const std::string& language, Vec2 screen, const std::string& script, const std::string& prefs = {},
            const std::vector<std::filesystem::path>& packs = {}) {
    testing_support::TempDir data;
    if (!prefs.empty()) std::ofstream(data.path() / "prefs.json") << prefs;
    engine::EngineOptions options;
    options.assets = VELMORA_ASSETS;
    options.packs = packs;
    options.dataDir = data.path();
    // A fixed seed makes whatever is drawn from it the same in each run, so a failure can be
    // repeated.
    options.seed = 1;
    options.analytics = false;
    engine::Log log(engine::Log::SilentSink());
    headless::HeadlessPlatform platform(language, screen);
    CheckingHost host(platform, screen);
    std::istringstream in(script);
    std::ostringstream out, err;
    // Declared after everything it is handed, and so destroyed before any of it.
    app::ScriptRunner runner(options, log, platform, host, out, err);
    Played r;
    r.exitCode = runner.Run(in);
    r.errors = err.str();
    std::istringstream lines(out.str());
    // Every line of output must be JSON: parse throws on anything else, so a command that prints
    // plain text cannot be used in these scripts.
    for (std::string line; std::getline(lines, line);) r.dumps.push_back(nlohmann::json::parse(line));
    r.shots = host.shots;
    r.problems = host.problems;
    r.drawn = host.drawn;
    return r;
}

// The first section of the casebook as the game reads it in a language: the file its index
// names for the language, the Chinese one where it names none.
SectionData FirstSectionIn(const std::string& language) {
    // A file that cannot be opened reads as an empty string, not as an error, which is why
    // existence is tested below before a path is used.
    auto read = [](const std::string& path) {
        std::ifstream in(std::filesystem::path(VELMORA_ASSETS) / (path + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const StageConfigData index = GameDataManager::ParseStageConfig(read("Json/StageNum/StageConfig"));
    // The platform's code, such as zh-Hans, is first turned into the game's own name for the
    // language, which is what PathFor is given.
    const std::string interface = LocalizationManager::GetLanguage(engine::ClassifyLanguage(language));
    std::string path = LevelData::PathFor(index.stage.at(0), interface).path;
    // The Chinese file is also taken when the index names one that is not among the assets.
    if (path.empty() || !std::filesystem::exists(std::filesystem::path(VELMORA_ASSETS) / (path + ".json")))
        path = index.stage.at(0).CnStagePath;
    return GameDataManager::ParseJsonData(read(path)).stage.at(0).section.at(0);
}

// Every screen in every language at a tall and a squarer screen: each label's text lies
// inside its rect, whole, and breaks only where its language lets a line break.
TEST(ScreenTable, EveryLabelOfEveryScreenFitsItsRectInEveryLanguage) {
    // The names in the order kTour takes them. The whole list is compared, so a screenshot added
    // to the tour must be added here in the same place.
    const std::vector<std::string> expected = {"start_picture", "start_menu", "chapter_intro", "question_card",
                                               "tutorial",      "game_screen", "hint",         "wrong",
                                               "settings",      "right",       "solved",       "diary",
                                               "chapter_list",  "question_list"};
    for (const char* language : {"zh-Hans", "en", "ja", "ru"})
        for (Vec2 screen : {Vec2{640, 1136}, Vec2{768, 1024}}) {
            const std::string at = std::string(language) + " " + std::to_string(static_cast<int>(screen.x)) + "x" +
                                   std::to_string(static_cast<int>(screen.y));
            Played tour = Play(language, screen, kTour);
            // A failed ASSERT leaves the whole test, since the checks below mean nothing for a
            // tour that broke off; the remaining languages are then not played.
            ASSERT_EQ(tour.exitCode, 0) << at << ": " << tour.errors;
            EXPECT_EQ(tour.shots, expected) << at;
            // The diary lists the solved section and the current one.
            ASSERT_EQ(tour.dumps.size(), 1u) << at;
            int entries = 0;
            // Adds one for each visible child; hidden ones add nothing.
            for (const auto& e : tour.dumps[0]["children"]) entries += e["visible"].get<bool>();
            EXPECT_EQ(entries, 2) << at;
            // Its entries grew with their text instead of shrinking it.
            int entryLabels = 0;
            for (const DrawnLabel& l : tour.drawn["diary"])
                if (l.text.starts_with("1:") || l.text.starts_with("2:")) {
                    ++entryLabels;
                    EXPECT_EQ(l.pixelSize, l.fullSize) << at << ": " << l.text;
                }
            // Keeps the loop above honest: if no label began with these numbers, its size check
            // would never run.
            EXPECT_EQ(entryLabels, 2) << at;
            // What was fitted is the level data of the language.
            const SectionData first = FirstSectionIn(language);
            // Looks for the part inside a label, since a label may hold more than the level's
            // text. A shot that was not taken has an empty list and gives false.
            auto drawn = [&](const std::string& shot, const std::string& part) {
                return std::any_of(tour.drawn[shot].begin(), tour.drawn[shot].end(),
                                   [&](const DrawnLabel& l) { return l.text.find(part) != std::string::npos; });
            };
            EXPECT_TRUE(drawn("question_card", first.question)) << at << ": " << first.question;
            EXPECT_TRUE(drawn("hint", first.hint)) << at << ": " << first.hint;
            EXPECT_TRUE(drawn("solved", first.answer)) << at << ": " << first.answer;
            EXPECT_TRUE(drawn("diary", first.sectionName)) << at << ": " << first.sectionName;
            // A second run rather than more of the tour, because the prefs must be in place before
            // the game starts.
            Played tired = Play(language, screen, kNoStamina, R"({"tili": 0, "pd": 1})");
            ASSERT_EQ(tired.exitCode, 0) << at << ": " << tired.errors;
            EXPECT_EQ(tired.shots, std::vector<std::string>{"out_of_stamina"}) << at;
            ASSERT_EQ(tired.dumps.size(), 1u) << at;
            EXPECT_TRUE(tired.dumps[0]["visible"]) << at;
            // Reported as separate failures that do not stop the test, so one run lists the
            // misfits of all the languages and screens it reaches.
            for (const Played* r : {&tour, &tired})
                for (const std::string& p : r->problems) ADD_FAILURE() << at << " " << p;
        }
}

// The solved screen's explanation, from a pack: one far longer than its box (which the checker
// would refuse) is drawn whole at the label's smallest size and the box scrolls to its last
// line; one the checker lets pass (the longest shipped, 3.4.4 in English) keeps the box as it is.
TEST(ScreenTable, TheExplanationScrollsOnlyWhenItIsLongerThanItsBox) {
    auto read = [](const std::filesystem::path& f) { return nlohmann::json::parse(std::ifstream(f)); };
    std::string tooLong;
    // 24 sentences of 44 characters and a closing one of 18 make 1,074. The closing one differs,
    // so the end of the text can be told from its middle.
    for (int i = 0; i < 24; ++i) tooLong += "The key was hidden in the rack by the door. ";
    tooLong += "The butler did it.";
    // The indexes count from zero: stage 3 and section 3 in the file of chapter 3 are 3.4.4.
    const std::string longestShipped =
        read(std::filesystem::path(VELMORA_ASSETS) / "Json/Stage/Stage3_en.json")["stage"][3]["section"][3]["answer"];
    // A height of 0 stands for "not known beforehand": such a case need only be taller than the
    // box's 272. The others are compared exactly.
    struct Case {
        const char* name;
        std::string answer;
        float height;  // the box's, in the layout's units
    };
    // Line breaks alone, as long as a text may be: the box grows to eight times its height, no more.
    const std::string breaks = std::string(4000, '\n') + "The butler did it.";
    for (const Case& c : {Case{"too long", tooLong, 0}, Case{"longest shipped", longestShipped, 272},
                          Case{"line breaks", breaks, 8 * 272}}) {
        testing_support::TempDir tmp;
        const std::filesystem::path pack = tmp.path() / "pack";
        // The pack is copied because its level file is rewritten below; the example itself stays
        // as it is.
        std::filesystem::copy(VELMORA_EXAMPLES "/level-pack", pack, std::filesystem::copy_options::recursive);
        const std::filesystem::path file = pack / "Json/Stage/Pack1_en.json";
        nlohmann::json level = read(file);
        level["stage"][0]["section"][0]["answer"] = c.answer;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Play reads it.
        std::ofstream(file) << level.dump(2);
        const std::string content = "Canvas/SolvePanel/ShowText/Viewport/Content";
        for (Vec2 screen : {Vec2{640, 1136}, Vec2{768, 1024}}) {
            const std::string at = std::string(c.name) + " " + std::to_string(static_cast<int>(screen.x)) + "x" +
                                   std::to_string(static_cast<int>(screen.y));
            // A drag from the box's middle far up: further than the text is long.
            const std::string x = std::to_string(static_cast<int>(screen.x / 2));
            // On the 1136 high screen the finger goes from 681 to 300 to 0, with a frame after
            // each step so that the game sees the movement in parts.
            const std::string drag = "touch began 0 " + x + " " + std::to_string(static_cast<int>(screen.y * 0.6f)) +
                                     "\n" + "touch moved 0 " + x + " 300\nframes 1\ntouch moved 0 " + x +
                                     " 0\nframes 1\ntouch ended 0 " + x + " 0\nframes 1\n";
            // The panel is shown directly, without solving the section. The content is dumped once
            // before the drag and once after it, and the checks below rely on that order.
            const std::string script = std::string() +
                                       "frames 1\nwait 2\nclick Canvas/StartGame/bg/StartBtn\nwait 1\n"
                                       "click Canvas/StageStrart\nwait 1\n"
                                       "click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n"
                                       "invoke Canvas/GamePanel CloseTutorial\nwait 1\n"
                                       "invoke Canvas/SolvePanel Show\nwait 1\n"
                                       "screenshot solved\ndump \"" + content + "\"\n" + drag +
                                       "screenshot solved_end\ndump \"" + content + "\"\n";
            Played r = Play("en", screen, script, {}, {pack});
            ASSERT_EQ(r.exitCode, 0) << at << ": " << r.errors;
            ASSERT_EQ(r.dumps.size(), 2u) << at;
            // Drawn whole (but the line breaks, which are cut at the grown box).
            if (c.answer != breaks)
                for (const std::string& p : r.problems) ADD_FAILURE() << at << " " << p;
            // The label must hold the complete answer, at rest and after the drag. The checker
            // records only labels that meet the clip, so this also shows that the text was not
            // scrolled out of sight.
            for (const char* shot : {"solved", "solved_end"})
                EXPECT_TRUE(std::any_of(r.drawn[shot].begin(), r.drawn[shot].end(),
                                        [&](const DrawnLabel& l) { return l.text == c.answer; }))
                    << at << " " << shot;
            // At rest its top lies on the box's; after the drag its foot does.
            const float view = 272, h = r.dumps[0]["h"], top = r.dumps[0]["y"].get<float>() + h / 2;
            if (c.height == 0)
                EXPECT_GT(h, view) << at;
            else
                EXPECT_EQ(h, c.height) << at;
            // y is the content's middle, so y + h / 2 is its top edge, and the box reaches from
            // -136 to 136. Content 2176 high rests at y = -952, since -952 + 1088 = 136.
            EXPECT_FLOAT_EQ(top, view / 2) << at;
            if (c.answer == breaks) continue;  // longer than the drag
            // Content 600 high would move from y = -164 to y = 164, where its foot is at -136.
            // Content of exactly 272 has both its top and its foot on the box's edges at y = 0, so
            // for that case this shows the drag left it in place.
            const float foot = r.dumps[1]["y"].get<float>() - r.dumps[1]["h"].get<float>() / 2;
            EXPECT_FLOAT_EQ(foot, -view / 2) << at;
        }
    }
}

}  // namespace
}  // namespace velmora::testing
