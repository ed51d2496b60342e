#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/LocalizationManager.h"
#include "core/UIGameManager.h"
#include "engine/FieldValue.h"
#include "frontend/sdl/platform/SdlInput.h"
#include "navigation/QKXuanGuanPanel.h"
#include "play/QKYouXiImage.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

const char* kAnswerBtn = "Canvas/GamePanel/UI/AnswerBtn";
const char* kList = "Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/";
const char* kQuestions = "Canvas/ShowSectionQuestion/Question Scroll View/Viewport/Content/";

fs::path PlayPack() { return fs::path(VELMORA_FIXTURES) / "levels" / "play"; }
fs::path Placeholders() { return fs::path(VELMORA_FIXTURES) / "placeholders"; }

// The play fixture: file 1 with chapters 1 and 2, file 2 with chapter 1; section s of chapter c
// has its answer point at (-100 + 20 s, 100 - 10 c) and is named N<file><chapter><section>.
Vec2 AnswerPoint(int chapter, int section) { return {-100.f + 20 * section, 100.f - 10 * chapter}; }

nlohmann::json Store(int tili = 100, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json store = {{"pd", 1}, {"tili", tili}, {"naozi", 100}, {"First", 1}};
    store.update(extra);
    return store;
}

nlohmann::json At(int json, int stage, int section) {
    return {{"VELMORA3JsonId", json},    {"VELMORA3StageId", stage},    {"VELMORA3SectionId", section},
            {"VELMORA3maxJsonId", json}, {"VELMORA3maxStageId", stage}, {"VELMORA3maxSectionId", section}};
}

// Playing section 1.1.1 with sections up to 1.1.<open> open.
nlohmann::json OpenUpTo(int json, int stage, int open) {
    nlohmann::json at = At(json, stage, open);
    at["VELMORA3SectionId"] = 1;
    return at;
}

struct PlayTest : ::testing::Test {
    engine::RecordingHost host;
    std::unique_ptr<Game> game;  // after the host: it goes first

    void Launch(nlohmann::json prefs = Store(), GameSetup setup = {}) {
        setup.packs = {PlayPack(), Placeholders()};
        setup.prefs = std::move(prefs);
        if (!setup.host) setup.host = &host;
        game = std::make_unique<Game>(std::move(setup));
        manager().panels().OpenPanel(PanelName::GamePanel);
    }
    UIGameManager& manager() { return game->manager(); }
    engine::Node& Node(const std::string& path) {
        engine::Node* n = game->engine().scene().Find(path);
        if (!n) throw std::runtime_error("no node at " + path);
        return *n;
    }
    QKYouXiImage& Picture() { return *Node(kPicture).GetComponent<QKYouXiImage>(); }
    engine::Node& RedPoint() { return Node(std::string(kPicture) + "/RedPoint"); }
    bool Shown(PanelName name) { return manager().panels().GetPanel<BasePanel>(name).IsShow(); }
    std::string TextAt(const std::string& path) { return Node(path).GetComponent<engine::Text>()->text(); }

    Vec2 ScreenOf(const std::string& path, Vec2 local) {
        return game->engine().camera().WorldToScreen(Node(path).LocalToWorld(local));
    }
    void Tap(Vec2 screen) {
        game->engine().input().SetTouch(0, engine::TouchPhase::Began, screen);
        game->Frames(1);
        game->engine().input().SetTouch(0, engine::TouchPhase::Ended, screen);
        game->Frames(1);
    }
    void TapPicture(Vec2 local) { Tap(ScreenOf(kPicture, local)); }
    void Click(const std::string& path) { Tap(ScreenOf(path, {0, 0})); }
    void Answer() { Click(kAnswerBtn); }
    // One frame in which each listed finger is at its screen point in the given phase.
    void Fingers(engine::TouchPhase phase, std::vector<Vec2> points) {
        for (size_t i = 0; i < points.size(); ++i)
            game->engine().input().SetTouch(static_cast<int>(i), phase, points[i]);
        game->Frames(1);
    }
    // Two fingers spread (or closed) by `pixels` around the picture's centre, in moves of 10 px.
    void Pinch(float pixels) {
        Vec2 c = ScreenOf(kPicture, {0, 0});
        float d = 100;
        Fingers(engine::TouchPhase::Began, {{c.x - d, c.y}, {c.x + d, c.y}});
        for (float done = 0; std::abs(done) < std::abs(pixels);) {
            float step = pixels > 0 ? 10.f : -10.f;
            done += step;
            d += step / 2;
            Fingers(engine::TouchPhase::Moved, {{c.x - d, c.y}, {c.x + d, c.y}});
        }
        Fingers(engine::TouchPhase::Ended, {{c.x - d, c.y}, {c.x + d, c.y}});
    }
    // One finger dragged by `by` screen pixels in moves of 5 px.
    void Drag(Vec2 from, Vec2 by) {
        Fingers(engine::TouchPhase::Began, {from});
        const int steps = 20;
        for (int i = 1; i <= steps; ++i)
            Fingers(engine::TouchPhase::Moved, {from + by * (static_cast<float>(i) / steps)});
        Fingers(engine::TouchPhase::Ended, {from + by});
    }
    // Out of the game screen by its back button, and into a section of chapter 1.1 through
    // the chapter list and the chapter's question list.
    void BackThenQuestion(int q) {
        Click("Canvas/GamePanel/UI/BackBtn");
        game->Frames(1);
        Click(std::string(kList) + "Stage1/Section1");
        Click(std::string(kQuestions) + "Question" + std::to_string(q));
        ASSERT_TRUE(Shown(PanelName::GamePanel));
        manager().panels().ClosePanel(PanelName::StageStrart);
        Click("Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
    }
    void BackThenQuestion1() { BackThenQuestion(1); }
    void BackThenQuestion2() { BackThenQuestion(2); }
    void MoveToSection2() { manager().progress().SetCurrentSectionId(2); }
    void MoveToChapter2() { manager().progress().SetCurrentStageId(2); }
    void MoveToFile2() { manager().progress().SetCurrentJsonId(2); }
    std::vector<std::string> HostMethods() {
        std::vector<std::string> out;
        for (const auto& c : host.calls()) out.push_back(c.method);
        return out;
    }
    // How often the sound player of the main scene's node has been started.
    int Plays(const char* name) {
        engine::Node* n = game->engine().scene().FindByName(name);
        if (!n) throw std::runtime_error(std::string("no sound player ") + name);
        return n->GetComponent<engine::AudioSource>()->playCount();
    }
    int Count(const std::string& method) {
        int n = 0;
        for (const auto& c : host.calls()) n += c.method == method;
        return n;
    }
    std::vector<nlohmann::json> Analytics() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(game->dataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

// ---- the judgement ----

struct JudgeCase {
    const char* name;
    Vec2 offset;         // of the tap from the answer point, in the picture's frame
    float pinch = 0;     // pixels of pinch before the tap
    Vec2 drag = {0, 0};  // then a drag of the zoomed picture, screen pixels
    bool right;
};

TEST_F(PlayTest, TheMarkIsJudgedInThePicturesFrameWithARadiusOf50) {
    const JudgeCase cases[] = {
        {"on the point", {0, 0}, 0, {}, true},
        {"49.9 beside it", {49.9f, 0}, 0, {}, true},
        {"exactly 50 beside it", {0, -50}, 0, {}, false},
        {"30, 40 beside it is 50", {30, 40}, 0, {}, false},
        {"zoomed in and panned, on the point", {10, 10}, 150, {-60, 80}, true},
        {"zoomed in and panned, 50 beside it", {-50, 0}, 150, {90, -40}, false},
    };
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        if (c.pinch) Pinch(c.pinch);
        if (c.drag.x || c.drag.y) Drag(ScreenOf(kPicture, {0, 0}), c.drag);
        const Vec2 answer = AnswerPoint(1, 1);
        TapPicture(answer + c.offset);
        ASSERT_EQ(Picture().pdBtn, 1);
        Answer();
        EXPECT_EQ(Picture().pdBtn, 0);
        EXPECT_TRUE(Picture().isClick);
        game->Frames(59);  // the answer's click came in the frame before these
        EXPECT_FALSE(Shown(PanelName::RigthtPanel) || Shown(PanelName::NotPanel)) << "judged before its second";
        game->Frames(1);
        EXPECT_EQ(Shown(PanelName::RigthtPanel), c.right);
        EXPECT_EQ(Shown(PanelName::NotPanel), !c.right);
        EXPECT_FALSE(Picture().isClick);
        EXPECT_FALSE(RedPoint().activeSelf());
        // The picture is back at rest; the mark stays where it was put in the picture's frame.
        EXPECT_EQ(Node(kPicture).rect().scaleX, 1);
        EXPECT_EQ(Node(kPicture).rect().position(), (Vec2{0, 0}));
        EXPECT_NEAR(RedPoint().rect().x, answer.x + c.offset.x, 1e-3);
        EXPECT_NEAR(RedPoint().rect().y, answer.y + c.offset.y, 1e-3);
        EXPECT_EQ(manager().counters().tili(), c.right ? 100 : 95);
        EXPECT_EQ(game->prefs().GetInt("tili"), c.right ? 100 : 95);
        EXPECT_EQ(Plays("RightAudio"), c.right ? 1 : 0);
        EXPECT_EQ(Plays("WrongAudio"), c.right ? 0 : 1);
        game.reset();
    }
}

// Section 1.1.3 of the fixture answers with an L-shaped area whose corner holds its answer point.
TEST_F(PlayTest, ASectionWithAnAnswerAreaTakesATapAnywhereInsideItAndNowhereElse) {
    const struct {
        const char* name;
        Vec2 tap;
        bool right;
    } cases[] = {
        {"the far end of one arm", {140, 80}, true},
        {"the far end of the other", {-30, -110}, true},
        {"25 from the answer point but outside", {-20, 105}, false},
        {"between the arms", {30, 20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(Store(100, OpenUpTo(1, 1, 3)));
        manager().progress().SetCurrentSectionId(3);
        TapPicture(c.tap);
        Answer();
        game->Frames(60);
        EXPECT_EQ(Shown(PanelName::RigthtPanel), c.right);
        EXPECT_EQ(Shown(PanelName::NotPanel), !c.right);
        EXPECT_EQ(manager().counters().tili(), c.right ? 100 : 95);
        game.reset();
    }
}

// Section 1.1.4 of the fixture is played on a picture of its own; the others of chapter 1.1 on
// their chapter's. Either way a tap is judged by the section's own answer.
TEST_F(PlayTest, ASectionWithAPictureOfItsOwnShowsItAndTheOthersTheirChapters) {
    const struct {
        const char* name;
        int section;
        const char* picture;
        Vec2 offset;  // of the tap from the section's answer point
        bool right;
    } cases[] = {
        {"its own picture, on its point", 4, "Texture/Image/illust/P1_1_4", {10, -10}, true},
        {"its own picture, 50 beside its point", 4, "Texture/Image/illust/P1_1_4", {0, -50}, false},
        {"none of its own: the chapter's", 3, "Texture/Image/illust/Stage1_1", {0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(Store(100, OpenUpTo(1, 1, 4)));
        manager().progress().SetCurrentSectionId(4);
        manager().progress().SetCurrentSectionId(c.section);  // from the one with a picture of its own, too
        EXPECT_EQ(Node(kPicture).GetComponent<engine::Image>()->sprite(), c.picture);
        TapPicture(AnswerPoint(1, c.section) + c.offset);
        Answer();
        game->Frames(60);
        EXPECT_EQ(Shown(PanelName::RigthtPanel), c.right);
        EXPECT_EQ(Shown(PanelName::NotPanel), !c.right);
        game.reset();
    }
}

TEST_F(PlayTest, AWrongAnswerCanTakeStaminaBelowZeroAndThenThePromptStopsTheNext) {
    Launch(Store(3));
    game->Frames(150);  // the stamina label is filled 2.5 s after the start
    EXPECT_EQ(TextAt("Canvas/GamePanel/UI/TiliText"), "3");
    TapPicture({250, -350});
    Answer();
    game->Frames(60);
    ASSERT_TRUE(Shown(PanelName::NotPanel));
    EXPECT_EQ(manager().counters().tili(), -2);
    EXPECT_EQ(TextAt("Canvas/GamePanel/UI/TiliText"), "-2");
    EXPECT_EQ(game->prefs().GetInt("tili"), -2);
    manager().panels().ClosePanel(PanelName::NotPanel);

    // With no stamina the mark is taken and pulses, the prompt opens and nothing is judged.
    TapPicture(AnswerPoint(1, 1));
    Answer();
    EXPECT_TRUE(Node("Canvas/GamePanel/TiliTip").activeSelf());
    game->Frames(15);
    EXPECT_EQ(RedPoint().rect().w, 144);
    game->Frames(120);
    EXPECT_FALSE(Shown(PanelName::RigthtPanel) || Shown(PanelName::NotPanel));
    EXPECT_EQ(manager().counters().tili(), -2);
    EXPECT_TRUE(Picture().isClick);
    EXPECT_EQ(Picture().pdBtn, 0);

    // Taps are ignored (the point's fill is cleared) until the answer button is pressed again.
    Click("Canvas/GamePanel/TiliTip/Card/OkBtn");
    EXPECT_FALSE(Node("Canvas/GamePanel/TiliTip").activeSelf());
    const Vec2 before = RedPoint().rect().position();
    TapPicture({0, 0});
    EXPECT_EQ(RedPoint().rect().position(), before);
    EXPECT_EQ(RedPoint().GetComponent<engine::Image>()->fillAmount, 0);
    EXPECT_EQ(Picture().pdBtn, 0);
    Answer();
    EXPECT_FALSE(Picture().isClick);
    EXPECT_EQ(Count("makeToast"), 1);
    EXPECT_EQ(std::get<std::string>(host.calls().back().args.at(0)),
              game->services().texts.Text(QKYouXiImage::kNoMarkToastKey));
}

// While an answer waits, a tap only clears the point's fill; a second press of the answer
// button (no mark now) shows the toast and lets taps move the point again, and the
// judgement at the end of the wait reads the point where it is then.
TEST_F(PlayTest, ThePointIsReadAtTheEndOfTheWait) {
    struct Case {
        const char* name;
        bool pressAgain;
        bool right;
    } cases[] = {{"a tap while waiting changes nothing", false, false},
                 {"after a second press a tap moves the point", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        TapPicture(AnswerPoint(1, 1) + Vec2{120, 0});
        Answer();
        game->Frames(10);
        if (c.pressAgain) {
            Answer();
            EXPECT_FALSE(Picture().isClick);
            EXPECT_EQ(Count("makeToast"), 1);
        }
        TapPicture(AnswerPoint(1, 1));
        EXPECT_EQ(RedPoint().GetComponent<engine::Image>()->fillAmount, 0);
        game->Frames(60);
        EXPECT_EQ(Shown(PanelName::RigthtPanel), c.right);
        EXPECT_EQ(Shown(PanelName::NotPanel), !c.right);
        EXPECT_EQ(manager().counters().tili(), c.right ? 100 : 95);
        game.reset();
    }
}

TEST_F(PlayTest, AMarkPressedTwiceInOneWaitIsJudgedAndChargedOnce) {
    Launch();
    TapPicture({250, -350});
    Answer();
    game->Frames(10);
    Answer();  // no mark: the toast, and taps count again
    TapPicture({240, -340});
    Answer();  // the new mark, within the same wait
    game->Frames(120);
    EXPECT_TRUE(Shown(PanelName::NotPanel));
    EXPECT_EQ(manager().counters().tili(), 95);
    EXPECT_EQ(Plays("WrongAudio"), 1);
    EXPECT_EQ(Plays("RightAudio"), 0);
}

// A judgement belongs to the section it was made on: leaving the game screen, or any move
// of the current section, before its second is up voids it. Nothing opens, nothing is
// charged, and the picture takes taps again at once.
TEST_F(PlayTest, AJudgementLeftBeforeItsSecondIsVoided) {
    struct Case {
        const char* name;
        void (PlayTest::*leave)();
        int section;          // the current section afterwards
        bool atOnce = true;   // the picture is ready for taps straight away
    } cases[] = {
        {"back to the list, then another section from it", &PlayTest::BackThenQuestion2, 2},
        {"back to the list and into the same section", &PlayTest::BackThenQuestion1, 1},
        {"the section moves under the game screen", &PlayTest::MoveToSection2, 2},
        {"the chapter moves under the game screen", &PlayTest::MoveToChapter2, 1},
        // Only the file's number changes, and nothing is told: the end of the wait sees it.
        {"the file's number alone moves", &PlayTest::MoveToFile2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(Store(100, OpenUpTo(1, 1, 2)));
        for (Vec2 spot : {AnswerPoint(1, 1) + Vec2{200, 0}, AnswerPoint(1, 1)}) {  // wrong, right
            TapPicture(spot);
            Answer();
            (this->*c.leave)();
            if (c.atOnce) {
                EXPECT_FALSE(Picture().isClick);
            }
            game->Frames(120);
            EXPECT_FALSE(Picture().isClick);
            EXPECT_EQ(manager().progress().CurrentSectionId(), c.section);
            EXPECT_FALSE(Shown(PanelName::RigthtPanel) || Shown(PanelName::NotPanel));
            EXPECT_EQ(manager().counters().tili(), 100);
            manager().progress().SetCurrentJsonId(1);
            manager().progress().SetCurrentStageId(1);
            manager().progress().SetCurrentSectionId(1);
            manager().panels().OpenPanel(PanelName::GamePanel);
        }
        game.reset();
    }
}

// A mark belongs to its section too: the next section starts with none, however the last
// mark was left (placed during a judgement's wait, or left when choosing another section).
TEST_F(PlayTest, ANewSectionStartsWithNoMark) {
    for (bool duringTheWait : {true, false}) {
        SCOPED_TRACE(duringTheWait ? "a mark placed while the last one was judged" : "a mark left on the list");
        Launch(Store(100, OpenUpTo(1, 1, 2)));
        if (duringTheWait) {
            TapPicture(AnswerPoint(1, 1) + Vec2{200, 0});
            Answer();
            game->Frames(10);
            Answer();  // no mark now: the toast
            TapPicture(AnswerPoint(1, 1));
            game->Frames(60);
            ASSERT_TRUE(Shown(PanelName::RigthtPanel));
            Click("Canvas/RigthtPanel/CloseBtn");
            Click("Canvas/SolvePanel/NextBtn");
            Click("Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
        } else {
            TapPicture(AnswerPoint(1, 1) + Vec2{200, 0});
            BackThenQuestion2();
        }
        ASSERT_EQ(manager().progress().CurrentSectionId(), 2);
        EXPECT_EQ(Picture().pdBtn, 0);
        EXPECT_EQ(Node(kAnswerBtn).GetComponent<engine::Image>()->sprite(), "Texture/UI/button_secondary");
        const int toasts = Count("makeToast");
        Answer();
        EXPECT_EQ(Count("makeToast"), toasts + 1);
        game->Frames(120);
        EXPECT_FALSE(Shown(PanelName::RigthtPanel) || Shown(PanelName::NotPanel));
        EXPECT_EQ(manager().counters().tili(), 100);
        game.reset();
    }
}

TEST_F(PlayTest, NoMarkShowsTheToastAndTheRedPointPulsesFourSteps) {
    Launch();
    Answer();
    EXPECT_EQ(Count("makeToast"), 1);
    EXPECT_FALSE(Picture().isClick);
    TapPicture({0, 0});
    EXPECT_TRUE(RedPoint().activeSelf());
    EXPECT_EQ(Node(kAnswerBtn).GetComponent<engine::Image>()->sprite(), "Texture/UI/button_primary");
    game->Frames(30);
    EXPECT_EQ(RedPoint().GetComponent<engine::Image>()->fillAmount, 1);
    Answer();
    EXPECT_EQ(Node(kAnswerBtn).GetComponent<engine::Image>()->sprite(), "Texture/UI/button_secondary");
    std::vector<float> sizes;
    for (int step = 0; step < 4; ++step) {
        game->Frames(15);
        sizes.push_back(RedPoint().rect().w);
    }
    EXPECT_EQ(sizes, (std::vector<float>{144, 114, 144, 114}));
}

// ---- zoom and pan ----

TEST_F(PlayTest, PinchAndPanStayInsideTheirBounds) {
    Launch();
    const Vec2 centre = ScreenOf(kPicture, {0, 0});
    engine::RectTransform& r = Node(kPicture).rect();

    Drag(centre, {100, 0});
    EXPECT_EQ(r.position(), (Vec2{0, 0})) << "a picture at scale 1 does not move";

    Pinch(100);
    EXPECT_NEAR(r.scaleX, 1.9f, 1e-4) << "the first moved frame only records the distance";
    Pinch(300);
    EXPECT_EQ(r.scaleX, 2.5f);
    EXPECT_EQ(r.scaleY, 2.5f);

    Drag(centre, {-2000, 3000});
    EXPECT_EQ(r.position(), (Vec2{-450, 600}));
    Drag(centre, {3000, -3000});
    EXPECT_EQ(r.position(), (Vec2{450, -600}));

    // Pinching in about the picture's centre keeps it under the fingers where the new
    // bounds allow (x), and pulls the axis that would leave them to the bound (y).
    Drag(centre, {-430, 0});  // x about 20, y -600
    const float x = r.x;
    ASSERT_GT(std::abs(x), 1);
    Pinch(-40);  // scale 2.2: bounds 360 and 480
    EXPECT_NEAR(r.scaleX, 2.2f, 1e-4);
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, -480, 1e-3);
    Pinch(-180);
    EXPECT_EQ(r.scaleX, 1);
    EXPECT_EQ(r.position(), (Vec2{0, 0}));
}

TEST_F(PlayTest, LiftingOnlyTheSecondFingerKeepsThePinchsLastDistance) {
    Launch();
    const Vec2 c = ScreenOf(kPicture, {0, 0});
    auto& input = game->engine().input();
    Fingers(engine::TouchPhase::Began, {{c.x - 100, c.y}, {c.x + 100, c.y}});
    Fingers(engine::TouchPhase::Moved, {{c.x - 110, c.y}, {c.x + 110, c.y}});  // records 220
    input.SetTouch(1, engine::TouchPhase::Ended, {c.x + 110, c.y});
    game->Frames(1);
    input.SetTouch(1, engine::TouchPhase::Began, {c.x + 150, c.y});
    game->Frames(1);
    Fingers(engine::TouchPhase::Moved, {{c.x - 110, c.y}, {c.x + 160, c.y}});  // 270: 50 more than before the lift
    EXPECT_NEAR(Node(kPicture).rect().scaleX, 1.5f, 1e-4);
}

TEST_F(PlayTest, TheZoomKeysZoomThroughThePinchAndZeroResets) {
    Launch();
    engine::RectTransform& r = Node(kPicture).rect();
    for (int i = 0; i < 8; ++i) {
        game->engine().input().PressKey(engine::Key::Plus);
        game->Frames(1);
    }
    EXPECT_EQ(r.scaleX, 2.5f);
    Drag(ScreenOf(kPicture, {0, 0}), {200, 0});
    const float x = r.x;
    ASSERT_GT(x, 100);
    game->engine().input().PressKey(engine::Key::Minus);
    game->Frames(1);
    EXPECT_EQ(r.scaleX, 2.25f);
    // Without a mouse the keys zoom about the view's centre: the point shown there stays.
    EXPECT_NEAR(r.x, x * 2.25f / 2.5f, 1e-3);
    game->engine().input().PressKey(engine::Key::Digit0);
    game->Frames(1);
    EXPECT_EQ(r.scaleX, 1);
    EXPECT_EQ(r.position(), (Vec2{0, 0}));
}

// The zoom's arithmetic: the point under the fingers stays there, unless the drag's bounds
// at the new scale hold the picture back.
TEST(PictureZoom, KeepsThePointUnderTheFingersInsideTheDragsBounds) {
    struct Case {
        const char* name;
        Vec2 offset;
        float scale, next;
        Vec2 from, to;  // the mask's frame
        Vec2 expected;
        bool kept;  // the point under `from` lands on `to`
    };
    const Case cases[] = {
        {"about the centre", {0, 0}, 1, 2, {0, 0}, {0, 0}, {0, 0}, true},
        {"near the right edge", {0, 0}, 1, 2, {280, 0}, {280, 0}, {-280, 0}, true},
        {"the top-right corner, up to the largest scale", {0, 0}, 1, 2.5f, {300, 400}, {300, 400}, {-450, -600}, true},
        {"the corner again, zooming out", {-450, -600}, 2.5f, 2, {300, 400}, {300, 400}, {-300, -400}, true},
        {"near the bottom-left edge, a little", {0, 0}, 1, 1.25f, {-290, -390}, {-290, -390}, {72.5f, 97.5f}, true},
        {"outside the picture (a wheel over a button)", {0, 0}, 1, 2, {400, 0}, {400, 0}, {-300, 0}, false},
        {"zooming out past what the bounds keep", {0, 0}, 2, 1.2f, {280, 0}, {280, 0}, {60, 0}, false},
        {"back to scale 1", {-200, 150}, 2, 1, {100, 100}, {100, 100}, {0, 0}, false},
        {"the fingers slide at the largest scale", {0, 0}, 2.5f, 2.5f, {0, 0}, {50, -20}, {50, -20}, true},
        {"they slide past the bound", {400, 0}, 2.5f, 2.5f, {0, 0}, {100, 0}, {450, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 got = QKYouXiImage::ZoomedOffset(c.offset, c.scale, c.next, c.from, c.to);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3);
        const Vec2 point = (c.from - c.offset) * (1 / c.scale);
        const Vec2 landed = got + point * c.next;
        EXPECT_EQ(Distance(landed, c.to) < 1e-3f, c.kept) << landed.x << ", " << landed.y;
    }
}

// A pinch over a spot of the picture: the spot stays between the fingers as they spread and
// close, and follows them as they slide together.
TEST_F(PlayTest, APinchKeepsThePictureSpotBetweenTheFingers) {
    struct Case {
        const char* name;
        Vec2 spot;     // the picture's frame
        float spread;  // pixels the fingers open by (closing after an opening when negative)
        Vec2 slide;    // then both fingers move by this, their distance kept
    };
    const Case cases[] = {
        {"a spot near the top-left corner", {-250, 330}, 120, {}},
        {"a spot near the right edge, opened then closed", {270, -100}, -60, {}},
        {"opened, then slid", {-100, -200}, 100, {40, -30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        Launch();
        Vec2 centre = ScreenOf(kPicture, c.spot);
        float d = 60;
        auto fingers = [&](engine::TouchPhase phase) {
            Fingers(phase, {{centre.x - d, centre.y}, {centre.x + d, centre.y}});
        };
        fingers(engine::TouchPhase::Began);
        const float open = std::abs(c.spread) + (c.spread < 0 ? 40 : 0);
        for (float done = 0; done < open; done += 10) {
            d += 5;
            fingers(engine::TouchPhase::Moved);
        }
        for (float done = 0; c.spread < 0 && done < 40; done += 10) {
            d -= 5;
            fingers(engine::TouchPhase::Moved);
        }
        for (int i = 0; i < 5 && (c.slide.x || c.slide.y); ++i) {
            centre = centre + c.slide * 0.2f;
            fingers(engine::TouchPhase::Moved);
        }
        ASSERT_GT(Node(kPicture).rect().scaleX, 1.2f);
        const Vec2 now = ScreenOf(kPicture, c.spot);
        EXPECT_LT(Distance(now, centre), 0.5f) << now.x << ", " << now.y << " against " << centre.x << ", " << centre.y;
        fingers(engine::TouchPhase::Ended);
    }
}

// The wheel zooms about the mouse's pointer, and so do + and -, about the view's centre once
// the pointer has left the window (or when it is not over the picture).
TEST_F(PlayTest, TheWheelAndTheZoomKeysZoomAboutThePointer) {
    Launch();
    const Vec2 screen = game->engine().platform().screenSize();
    sdl::SdlInput mouse(game->engine().input());
    mouse.SetView(sdl::ViewTransform(screen, screen));
    auto window = [&](Vec2 at) {
        return std::pair<int, int>{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(screen.y - at.y))};
    };
    // As the window hands the hovering pointer to the game.
    auto moveTo = [&](Vec2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        std::tie(e.motion.x, e.motion.y) = window(at);
        mouse.Handle(e, 0);
        game->engine().events().SetPointer(mouse.pointer());
    };
    auto near = [&](Vec2 spot, Vec2 at) {
        const Vec2 now = ScreenOf(kPicture, spot);
        return Distance(now, {std::round(at.x), std::round(at.y)}) < 1.5f;
    };

    const Vec2 spot{180, 250};
    const Vec2 at = ScreenOf(kPicture, spot);
    moveTo(at);
    double now = 10;
    for (int notch = 0; notch < 2; ++notch) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = 1;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        std::tie(e.wheel.mouseX, e.wheel.mouseY) = window(at);
        mouse.Handle(e, now);
        game->Frames(1);
        now += 0.05;
    }
    game->Frames(4);
    ASSERT_TRUE(mouse.Tick(now + sdl::SdlInput::kPinchQuiet));
    game->Frames(2);
    engine::RectTransform& r = Node(kPicture).rect();
    ASSERT_GT(r.scaleX, 1.3f);
    EXPECT_TRUE(near(spot, at)) << "after two notches";

    const Vec2 other{-100, -150};
    const Vec2 pointer = ScreenOf(kPicture, other);
    moveTo(pointer);
    game->engine().input().PressKey(engine::Key::Plus);
    game->Frames(1);
    EXPECT_TRUE(near(other, pointer)) << "after +";

    mouse.ClearPointer();  // it left the window
    game->engine().events().SetPointer(mouse.pointer());
    const Vec2 viewCentre = ScreenOf("Canvas/GamePanel/UI/GameImageMask", {0, 0});
    const Vec2 shown = Node(kPicture).WorldToLocal(game->engine().camera().ScreenToWorld(viewCentre));
    game->engine().input().PressKey(engine::Key::Minus);
    game->Frames(1);
    EXPECT_TRUE(near(shown, viewCentre)) << "after - without a pointer";
}

// The arrows move the view over a zoomed picture (Left shows more of its left side) and
// stop at the same bounds as a drag; an unzoomed picture has nowhere to go.
TEST_F(PlayTest, TheArrowKeysPanAZoomedPictureWithinItsBounds) {
    Launch();
    engine::RectTransform& r = Node(kPicture).rect();
    auto press = [&](engine::Key key, int times) {
        for (int i = 0; i < times; ++i) {
            game->engine().input().PressKey(key);
            game->Frames(1);
        }
    };
    for (engine::Key key : {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down}) {
        press(key, 1);
        EXPECT_EQ(r.position(), (Vec2{0, 0})) << engine::KeyName(key);
    }
    press(engine::Key::Plus, 4);
    ASSERT_EQ(r.scaleX, 2);  // the picture may move 300 px either side and 400 up or down
    press(engine::Key::Left, 1);
    EXPECT_EQ(r.x, QKYouXiImage::kArrowPanPixels);
    EXPECT_EQ(r.y, 0);
    press(engine::Key::Up, 1);
    EXPECT_EQ(r.y, -QKYouXiImage::kArrowPanPixels);
    press(engine::Key::Right, 40);
    EXPECT_EQ(r.x, -300);
    press(engine::Key::Down, 40);
    EXPECT_EQ(r.y, 400);
}

// The desktop's wheel reaches the picture as the front end's pinch: every notch zooms,
// the first of a burst too.
TEST_F(PlayTest, EveryWheelNotchZoomsThePicture) {
    const float step = sdl::SdlInput::kPinchStep, start = sdl::SdlInput::kPinchStart;
    const float perScale = QKYouXiImage::kPinchPixelsPerScale;
    const struct {
        const char* name;
        std::vector<std::vector<float>> bursts;  // notches, one a frame; the pinch ends between bursts
        float scale;
    } cases[] = {
        {"one notch in", {{1}}, 1 + start * (step - 1) / perScale},
        {"a burst of four", {{1, 1, 1, 1}}, 1 + start * (std::pow(step, 4.f) - 1) / perScale},
        {"four in, then one out", {{1, 1, 1, 1}, {-1}},
         1 + start * (std::pow(step, 4.f) - 1) / perScale - start * (1 - 1 / step) / perScale},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        Launch();
        const Vec2 screen = game->engine().platform().screenSize();
        const Vec2 at = ScreenOf(kPicture, {0, 0});
        sdl::SdlInput wheel(game->engine().input());
        wheel.SetView(sdl::ViewTransform(screen, screen));
        double now = 10;
        for (const auto& burst : c.bursts) {
            for (float notches : burst) {
                SDL_Event e{};
                e.type = SDL_MOUSEWHEEL;
                e.wheel.preciseY = notches;
                e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                e.wheel.mouseX = static_cast<Sint32>(at.x);
                e.wheel.mouseY = static_cast<Sint32>(screen.y - at.y);
                wheel.Handle(e, now);
                game->Frames(1);
                now += 0.05;
            }
            game->Frames(4);
            now += sdl::SdlInput::kPinchQuiet;
            ASSERT_TRUE(wheel.Tick(now));
            game->Frames(2);
        }
        EXPECT_NEAR(Node(kPicture).rect().scaleX, c.scale, 1e-3);
    }
}

// Ctrl + drag is the same pinch: its first move of the mouse zooms as well.
TEST_F(PlayTest, CtrlDragZoomsFromItsFirstMove) {
    Launch();
    const Vec2 screen = game->engine().platform().screenSize();
    const Vec2 at = ScreenOf(kPicture, {0, 0});
    sdl::SdlInput mouse(game->engine().input());
    mouse.SetView(sdl::ViewTransform(screen, screen));
    const int x = static_cast<int>(at.x), y = static_cast<int>(screen.y - at.y);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_SetModState(KMOD_LCTRL);
    mouse.Handle(e, 0);
    SDL_SetModState(KMOD_NONE);
    game->Frames(1);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = x;
    move.motion.y = y - 25;  // up 25: the fingers spread by 50
    mouse.Handle(move, 0);
    game->Frames(3);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.y = y - 25;
    mouse.Handle(e, 0);
    game->Frames(2);
    EXPECT_NEAR(Node(kPicture).rect().scaleX, 1 + 50 / QKYouXiImage::kPinchPixelsPerScale, 1e-3);
}

// ---- the game screen ----

TEST_F(PlayTest, TheChaptersIllustrationAndTheTutorialOnce) {
    Launch();
    EXPECT_EQ(Node(kPicture).GetComponent<engine::Image>()->sprite(), "Texture/Image/illust/Stage1_1");
    game.reset();

    nlohmann::json fresh = Store();
    fresh.erase("First");
    Launch(fresh);
    EXPECT_TRUE(Node("Canvas/GamePanel/Tutorial").activeSelf());
    EXPECT_EQ(game->prefs().GetInt("First"), 1);
    Click("Canvas/GamePanel/Tutorial/Card/OkBtn");
    EXPECT_FALSE(Node("Canvas/GamePanel/Tutorial").activeSelf());
    manager().panels().ClosePanel(PanelName::GamePanel);
    manager().panels().OpenPanel(PanelName::GamePanel);
    EXPECT_FALSE(Node("Canvas/GamePanel/Tutorial").activeSelf());

    // After the chapter changes the picture shows the new chapter's illustration (none drawn yet).
    manager().progress().SetCurrentStageId(2);
    EXPECT_EQ(Node(kPicture).GetComponent<engine::Image>()->sprite(), std::nullopt);
}

// On the desktop the picture zooms by the wheel and the + and - keys as well as by a pinch,
// and the tutorial says so in every language.
TEST(Tutorial, NamesTheWheelThePlusAndMinusKeysAndTheDrag) {
    struct Case {
        const char* language;
        const char* wheel;
        const char* drag;
    };
    const Case cases[] = {{"zh-Hans", "滚轮", "拖动"},
                          {"en", "wheel", "drag"},
                          {"ja", "ホイール", "ドラッグ"},
                          {"ru", "колес", "перетаск"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Game game({.prefs = nlohmann::json::object(), .systemLanguage = c.language});  // a first run
        game.manager().panels().OpenPanel(PanelName::GamePanel);
        ASSERT_TRUE(game.engine().scene().Find("Canvas/GamePanel/Tutorial")->activeInHierarchy());
        game.Frames(1);
        const std::string text = TextAt(game, "Canvas/GamePanel/Tutorial/Card/Text");
        for (const char* word : {c.wheel, "+", "-", c.drag})
            EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    }
}

TEST_F(PlayTest, TheScreensButtonsOpenTheirScreens) {
    Launch();
    Click("Canvas/GamePanel/UI/HintBtn");
    EXPECT_TRUE(Shown(PanelName::HintPanel));
    EXPECT_EQ(TextAt("Canvas/HintPanel/bg/HintBg/ShowTextBG/HintText"), "H1.1.1");
    Click("Canvas/HintPanel/bg/HintBg/ShowTextBG/CloseBtn");
    EXPECT_FALSE(Shown(PanelName::HintPanel));
    EXPECT_EQ(Count("BannerloadExpressAd_600_90"), 0) << "closing the hint asks for no banner";

    Click("Canvas/GamePanel/UI/QuestionBtn");
    EXPECT_TRUE(Shown(PanelName::QuestionPanel));
    EXPECT_EQ(TextAt("Canvas/QuestionPanel/bg/ShowTextBG/TitleText"), "1.N111");
    EXPECT_EQ(TextAt("Canvas/QuestionPanel/bg/ShowTextBG/ShowText/Viewport/Content/QuestionText"), "Q1.1.1");
    Click("Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
    EXPECT_FALSE(Shown(PanelName::QuestionPanel));
    EXPECT_EQ(Count("BannerloadExpressAd_600_90"), 1);

    Click("Canvas/GamePanel/UI/ConfigBtn");
    EXPECT_TRUE(Shown(PanelName::ConfigPanel));
    EXPECT_TRUE(Shown(PanelName::GamePanel));
}

// Each press of a button taps once, a tap on the picture does not, and with the sound
// switched off neither the buttons nor the answers sound.
TEST_F(PlayTest, EveryButtonPressTapsOnceAndASilencedGameIsSilent) {
    Launch();
    const char* buttons[] = {"Canvas/GamePanel/UI/HintBtn", "Canvas/HintPanel/bg/HintBg/ShowTextBG/CloseBtn",
                             "Canvas/GamePanel/UI/QuestionBtn", "Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn",
                             "Canvas/GamePanel/UI/ConfigBtn"};
    int taps = 0;
    for (const char* button : buttons) {
        SCOPED_TRACE(button);
        Click(button);
        EXPECT_EQ(Plays("PlayButtonAudio"), ++taps);
    }
    const std::string music = "Canvas/ConfigPanel/bg/IsConfigBG/MusicBtn";
    Click(music);  // off: the switch's own press is already silent
    ASSERT_FALSE(manager().sound().SoundOn());
    EXPECT_EQ(Plays("PlayButtonAudio"), taps);
    manager().panels().ClosePanel(PanelName::ConfigPanel);
    TapPicture(AnswerPoint(1, 1));
    Answer();
    game->Frames(60);
    ASSERT_TRUE(Shown(PanelName::RigthtPanel));
    EXPECT_EQ(Plays("PlayButtonAudio"), taps);
    EXPECT_EQ(Plays("RightAudio"), 0);
    manager().panels().OpenPanel(PanelName::ConfigPanel);
    Click(music);  // on again: heard
    EXPECT_EQ(Plays("PlayButtonAudio"), taps + 1);

    game.reset();
    Launch(Store(100, {{"VELMORA3Sound", 0}}));  // silent since the last session
    Click("Canvas/GamePanel/UI/HintBtn");
    EXPECT_TRUE(Shown(PanelName::HintPanel));
    EXPECT_EQ(Plays("PlayButtonAudio"), 0);
}

TEST_F(PlayTest, TheBackButtonHidesThePointButKeepsTheMark) {
    Launch();
    auto& list = manager().panels().GetPanel<QKXuanGuanPanel>(PanelName::ChoiceLevelPanel);
    TapPicture(AnswerPoint(1, 1));
    Click("Canvas/GamePanel/UI/BackBtn");
    EXPECT_FALSE(Shown(PanelName::GamePanel));
    EXPECT_TRUE(list.IsShow());
    EXPECT_FALSE(RedPoint().activeSelf());
    // Back on the game screen (the list over it closed): the mark is still there to answer.
    manager().panels().ClosePanel(PanelName::ChoiceLevelPanel);
    manager().panels().OpenPanel(PanelName::GamePanel);
    Answer();
    game->Frames(60);
    EXPECT_TRUE(Shown(PanelName::RigthtPanel));
}

// The marker switch goes both ways and its label says which way it is. With the marker the
// answer button judges the red point; without it (no point, no button) the tap itself is
// judged, so neither way leaves the player without an answer.
TEST_F(PlayTest, TheMarkerSwitchGoesBothWaysAndEitherWayThePlayerCanAnswer) {
    const std::string kSwitch = "Canvas/ConfigPanel/bg/IsConfigBG/ClickWayBtn";
    Launch();
    TapPicture(AnswerPoint(1, 1));
    Click("Canvas/GamePanel/UI/ConfigBtn");
    EXPECT_EQ(TextAt(kSwitch + "/Label"), "Marker: shown");
    Click(kSwitch);
    EXPECT_TRUE(Shown(PanelName::ConfigPanel)) << "the switch shows its new state where it was pressed";
    EXPECT_EQ(TextAt(kSwitch + "/Label"), "Marker: hidden");
    EXPECT_EQ(Count("makeToast"), 1) << "saying how to answer now";
    EXPECT_FALSE(Node(kAnswerBtn).activeSelf());
    EXPECT_FALSE(RedPoint().activeSelf());
    EXPECT_EQ(Picture().pdBtn, 0) << "the mark made with the marker is dropped with it";
    Click("Canvas/ConfigPanel/bg/IsConfigBG/CloseBtn");

    struct Tap {
        Vec2 offset;
        PanelName opens;
        int tili;
    } taps[] = {{{200, 0}, PanelName::NotPanel, 95}, {{10, 0}, PanelName::RigthtPanel, 95}};
    for (const Tap& t : taps) {
        TapPicture(AnswerPoint(1, 1) + t.offset);
        EXPECT_FALSE(RedPoint().activeSelf());
        EXPECT_TRUE(Picture().isClick);
        game->Frames(60);
        EXPECT_TRUE(Shown(t.opens));
        EXPECT_EQ(manager().counters().tili(), t.tili);
        manager().panels().ClosePanel(t.opens);
    }

    Click("Canvas/GamePanel/UI/ConfigBtn");
    Click(kSwitch);
    EXPECT_EQ(TextAt(kSwitch + "/Label"), "Marker: shown");
    EXPECT_TRUE(Node(kAnswerBtn).activeSelf());
    Click("Canvas/ConfigPanel/bg/IsConfigBG/CloseBtn");
    TapPicture(AnswerPoint(1, 1));
    EXPECT_TRUE(RedPoint().activeSelf());
    game->Frames(60);
    EXPECT_FALSE(Shown(PanelName::RigthtPanel)) << "with the marker a tap only marks";
    Answer();
    game->Frames(60);
    EXPECT_TRUE(Shown(PanelName::RigthtPanel));
}

// Without the marker there is no answer button to press after the stamina prompt, so a tap
// without stamina shows the prompt and leaves the picture taking taps.
TEST_F(PlayTest, WithoutTheMarkerATapWithoutStaminaShowsThePromptEachTime) {
    Launch(Store(0));
    Picture().ChangeClickWay();
    for (int round = 0; round < 2; ++round) {
        TapPicture(AnswerPoint(1, 1));
        EXPECT_TRUE(Node("Canvas/GamePanel/TiliTip").activeSelf());
        EXPECT_FALSE(Picture().isClick);
        game->Frames(60);
        EXPECT_FALSE(Shown(PanelName::RigthtPanel) || Shown(PanelName::NotPanel));
        Click("Canvas/GamePanel/TiliTip/Card/OkBtn");
    }
    EXPECT_EQ(manager().counters().tili(), 0);
}

// ---- the outcome screens ----

struct NextCase {
    const char* name;
    nlohmann::json at;
    std::vector<int> after;  // file, chapter, section
    PanelName opens;
    std::string question;  // the question screen's title after the move
    std::string mission;
};

TEST_F(PlayTest, NextMovesOnSavesAndReportsTheMission) {
    const NextCase cases[] = {
        {"third section", At(1, 1, 3), {1, 1, 4}, PanelName::QuestionPanel, "4.N114", "1"},
        {"fourth section of a chapter", At(1, 1, 4), {1, 2, 1}, PanelName::QuestionPanel, "1.N121", "2"},
        {"last chapter of a file", At(1, 2, 4), {2, 1, 1}, PanelName::QuestionPanel, "1.N211", "1"},
        {"the very last section", At(2, 1, 4), {2, 1, 4}, PanelName::WaitPanel, "4.N214", "1"},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(Store(100, c.at));
        manager().panels().OpenPanel(PanelName::SolvePanel);
        Click("Canvas/SolvePanel/NextBtn");
        EXPECT_FALSE(Shown(PanelName::SolvePanel));
        EXPECT_TRUE(Shown(c.opens));
        EXPECT_EQ((std::vector<int>{manager().progress().CurrentJsonId(), manager().progress().CurrentStageId(),
                                    manager().progress().CurrentSectionId()}),
                  c.after);
        EXPECT_TRUE(manager().progress().currentSection()->isSectionOpen);
        EXPECT_EQ(TextAt("Canvas/QuestionPanel/bg/ShowTextBG/TitleText"), c.question);
        EXPECT_EQ(game->prefs().GetInt("VELMORA3SectionId"), c.after[2]);
        EXPECT_EQ(game->prefs().GetInt("VELMORA3StageId"), c.after[1]);
        EXPECT_EQ(game->prefs().HasKey("Over"), c.opens == PanelName::WaitPanel);
        std::vector<nlohmann::json> reports = Analytics();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], (nlohmann::json{{"type", "missionBegin"}, {"name", c.mission}}));
        game.reset();
    }
}

TEST_F(PlayTest, ASectionSolvedTwiceCountsOnceOnTheChapterList) {
    Launch(Store(100, At(1, 1, 1)));
    auto& list = manager().panels().GetPanel<QKXuanGuanPanel>(PanelName::ChoiceLevelPanel);
    const int before = list.rightNum;
    for (int round = 0; round < 2; ++round) {
        manager().progress().SetCurrentSectionId(1);
        manager().panels().OpenPanel(PanelName::SolvePanel);
        Click("Canvas/SolvePanel/NextBtn");
    }
    EXPECT_EQ(list.rightNum, before + 1);
    EXPECT_TRUE(manager().levels().GetSection(1, 1, 1)->isPrefect);
}

TEST_F(PlayTest, TheRoadOfARightAnswerToTheSolvedScreen) {
    Launch();
    TapPicture(AnswerPoint(1, 1));
    Answer();
    game->Frames(60);
    ASSERT_TRUE(Shown(PanelName::RigthtPanel));
    EXPECT_EQ(HostMethods().back(), "CloseBanner600_90");
    Click("Canvas/RigthtPanel/CloseBtn");
    EXPECT_FALSE(Shown(PanelName::RigthtPanel));
    ASSERT_TRUE(Shown(PanelName::SolvePanel));
    EXPECT_EQ(HostMethods().back(), "BannerloadExpressAd_600_90");
    engine::Node& picture = Node("Canvas/SolvePanel/RightImage");
    EXPECT_EQ(picture.GetComponent<engine::Image>()->sprite(), "Texture/Image/answer/Stage1_1_1");
    EXPECT_EQ(picture.rect().size(), (Vec2{301, 201}));
    EXPECT_EQ(TextAt("Canvas/SolvePanel/ShowText/Viewport/Content/Text"), "A1.1.1");
}

TEST_F(PlayTest, TheWrongAnswerScreenShowsOneOfItsFourTextsAtRandom) {
    Launch();
    std::map<std::string, int> seen;
    for (int i = 0; i < 400; ++i) {
        manager().panels().OpenPanel(PanelName::WrongPanel);
        std::vector<std::string> active;
        for (int t = 1; t <= 4; ++t)
            if (Node("Canvas/WrongPanel/Text" + std::to_string(t)).activeSelf()) active.push_back(std::to_string(t));
        ASSERT_EQ(active.size(), 1u);
        ++seen[active[0]];
    }
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [text, count] : seen) EXPECT_NEAR(count, 100, 40) << "Text" << text;
}

TEST_F(PlayTest, TheWrongAnswerScreensButtons) {
    Launch();
    manager().panels().OpenPanel(PanelName::NotPanel);
    Click("Canvas/NotPanel/CloseBtn");
    EXPECT_FALSE(Shown(PanelName::NotPanel));
    EXPECT_TRUE(Shown(PanelName::WrongPanel));
    Click("Canvas/WrongPanel/AgainBtn");
    EXPECT_FALSE(Shown(PanelName::WrongPanel));
    EXPECT_TRUE(Shown(PanelName::QuestionPanel));

    // The advert areas close with their own controls.
    for (const char* area :
         {"Canvas/WrongPanel/AdBG", "Canvas/NotPanel/Ad", "Canvas/RigthtPanel/AdBG", "Canvas/WaitPanel/Ad"}) {
        SCOPED_TRACE(area);
        manager().panels().ClosePanel(PanelName::QuestionPanel);
        engine::Node& ad = Node(area);
        ad.parent()->GetComponent<BasePanel>()->Show();
        Click(std::string(area) + "/CloseBtn");
        EXPECT_FALSE(ad.activeSelf());
        ad.parent()->GetComponent<BasePanel>()->Hide();
    }
}

// The answer revealed after a rewarded video, with the desktop host playing the plugin.
TEST_F(PlayTest, TheAnswerIsRevealedOnlyOnceTheVideoEarnedItsReward) {
    for (bool rewards : {true, false}) {
        SCOPED_TRACE(rewards ? "watched" : "closed early");
        engine::DesktopHost desktop(rewards);
        GameSetup setup;
        setup.host = &desktop;
        Launch(Store(), setup);
        game->Frames(60);  // the bridge names its receiving object 0.8 s after the start
        manager().panels().OpenPanel(PanelName::HintPanel);
        manager().panels().OpenPanel(PanelName::WrongPanel);
        Click("Canvas/WrongPanel/AnswerBtn");
        EXPECT_FALSE(Shown(PanelName::WrongPanel));
        EXPECT_TRUE(manager().openAnswer());
        ASSERT_TRUE(desktop.videoRemaining());
        EXPECT_EQ(Analytics(),
                  (std::vector<nlohmann::json>{
                      {{"type", "event"}, {"name", "OpenAnswer"}, {"params", {{"OpenAnswer", "OpenAnswer"}}}}}));
        game->Frames(299);
        EXPECT_FALSE(Shown(PanelName::SolvePanel));
        game->Frames(2);
        EXPECT_EQ(Shown(PanelName::SolvePanel), rewards);
        EXPECT_EQ(Shown(PanelName::HintPanel), !rewards);
        EXPECT_EQ(manager().openAnswer(), !rewards);
        game.reset();
    }
}

TEST_F(PlayTest, NoAnalyticsWritesNoFile) {
    GameSetup setup;
    setup.analytics = false;
    Launch(Store(100, At(1, 1, 1)), setup);
    manager().panels().OpenPanel(PanelName::SolvePanel);
    Click("Canvas/SolvePanel/NextBtn");
    EXPECT_EQ(manager().progress().CurrentSectionId(), 2);
    EXPECT_FALSE(fs::exists(game->dataDir() / "analytics.jsonl"));
}

}  // namespace
}  // namespace velmora::testing
