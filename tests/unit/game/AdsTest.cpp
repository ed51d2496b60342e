/*
 * Runs the whole game against a recording host and checks both directions of the advert traffic:
 * the calls that reach the host, and what the messages sent back to the "TtadManager" node do. A
 * request goes in through the facade component, and its reply is a message that each test follows
 * with a frame before looking at the result. Time is counted in frames, so the load schedule and
 * the back key's window are checked by running an exact number of them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/LocalizationManager.h"
#include "services/AdmobInterface.h"
#include "services/QKSheZhiPanel.h"
#include "services/TtadManager.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

using engine::HostArg;
using engine::HostCall;

struct AdsTest : ::testing::Test {
    engine::RecordingHost host;
    engine::NoHost none;
    std::unique_ptr<Game> game;  // after the hosts: it goes first

    // Without a second argument the game reports to the fixture's own recorder, whose list keeps
    // growing over several launches. The new Game is built before the assignment destroys the old
    // one, so tests that launch in a loop reset the pointer first.
    void Launch(engine::Vec2 screen = {640, 1136}, engine::HostActivity* with = nullptr) {
        GameSetup setup;
        setup.screen = screen;
        setup.host = with ? with : &host;
        game = std::make_unique<Game>(setup);
    }
    AdmobInterface& Facade() { return *game->engine().scene().Find("AdmobInterface")->GetComponent<AdmobInterface>(); }
    // Looked up afresh on each call, so after a scene reload it returns whichever bridge the scene
    // holds then.
    TtadManager& bridge() {
        return *game->engine().scene().Find("AdmobInterface/TtadManager")->GetComponent<TtadManager>();
    }
    void Back() {
        game->engine().input().PressKey(engine::Key::Escape);
        game->Frames(1);
    }
    void Message(const std::string& method) {
        game->engine().host().SendMessage("TtadManager", method);
        game->Frames(1);
    }
};

TEST_F(AdsTest, TheStartPassesTheConfigurationAndLoadsEachAdvertOnTime) {
    Launch();
    ASSERT_EQ(host.calls().size(), 1u);
    const TtadManager& b = bridge();
    EXPECT_EQ(host.calls()[0],
              (HostCall{"Init",
                        {b.appid, b.splash, b.bannerId_600_500, b.bannerId_600_90, b.interaction_Id, b.information_Id,
                         b.reward_video_Id_H, b.reward_video_Id_V, b.fullScreen_video_Id_H, b.fullScreen_video_Id_V}}));
    EXPECT_EQ(b.appid.size(), 7u);
    EXPECT_EQ(b.splash, "0");
    // Frame n ends at n/60 s: the loads fall in frames 12, 30, 48 and 60.
    const std::vector<std::pair<int, std::string>> due = {
        {12, "Init_Banner600_90"}, {30, "Init_Interaction"}, {48, "Init_VRewardVideo"}, {60, "Init_Banner600_500"}};
    int frame = 0;
    for (const auto& [at, method] : due) {
        // Stops one frame short of the due frame, then runs that one: for the second load, 30 - 1
        // - 12 = 17 frames lead to frame 29, where nothing may have been called yet.
        size_t before = host.calls().size();
        game->Frames(at - 1 - frame);
        EXPECT_EQ(host.calls().size(), before) << method << " came early";
        game->Frames(1);
        frame = at;
        ASSERT_EQ(host.calls().size(), before + 1) << method;
        EXPECT_EQ(host.calls().back().method, method);
    }
    // Call 3 is the rewarded video's load, after Init and two others. Its argument is the name of
    // the node that replies are addressed to, the same one Message uses.
    EXPECT_EQ(host.calls()[3].args, (std::vector<HostArg>{std::string("TtadManager")}));
}

TEST_F(AdsTest, TheLargeBannersLastArgumentFollowsTheScreensHeight) {
    // The sizes match 200 * height / 1920 as whole numbers: 1280 gives 133.3, so 133, and 1136
    // gives 118.3, so 118.
    const std::pair<engine::Vec2, int64_t> cases[] = {{{1080, 1920}, 200}, {{720, 1280}, 133}, {{640, 1136}, 118}};
    for (const auto& [screen, size] : cases) {
        SCOPED_TRACE(screen.y);
        engine::RecordingHost recorder;
        Launch(screen, &recorder);
        // The last load falls in frame 60, so it is the latest call recorded.
        game->Frames(60);
        ASSERT_FALSE(recorder.calls().empty());
        EXPECT_EQ(
            recorder.calls().back(),
            (HostCall{"Init_Banner600_500", {int64_t{280}, int64_t{280}, int64_t{0}, int64_t{0}, int64_t{0}, size}}));
        // The game holds a pointer to this pass's recorder, so it has to go before the recorder
        // leaves scope.
        game.reset();
    }
}

TEST_F(AdsTest, OnlyTheLatestRewardRequestIsGrantedAndOnlyOnce) {
    Launch();
    std::vector<std::string> granted;
    AdmobInterface& ads = Facade();
    Message("TestBackCall");  // nothing pending: nothing happens
    ads.ShowRewardVideo([&] { granted.push_back("first"); });
    ads.ShowRewardVideo([&] { granted.push_back("second"); });
    Message("TestBackCall");
    Message("TestBackCall");
    EXPECT_EQ(granted, (std::vector<std::string>{"second"}));
    // Both requests reach the host, although the second callback replaced the first.
    int videos = 0;
    for (const auto& c : host.calls()) videos += c.method == "VRewardVideo";
    EXPECT_EQ(videos, 2);
    EXPECT_EQ(game->errors(), std::vector<std::string>{});
}

TEST_F(AdsTest, ARewardMayAskForTheNextVideo) {
    Launch();
    int granted = 0;
    // The callback asks again while its own reward is being granted. Were the pending callback
    // cleared only after it had run, the new request would be lost and the count would stay at 1.
    std::function<void()> again = [&] {
        if (++granted == 1) Facade().ShowRewardVideo(again);
    };
    Facade().ShowRewardVideo(again);
    Message("TestBackCall");
    Message("TestBackCall");
    EXPECT_EQ(granted, 2);
}

// The bridge lives as long as the host activity: neither a language switch nor the
// splash's return (skip, which reloads the scene) makes a second one, passes the
// configuration again or drops a pending reward.
TEST_F(AdsTest, TheBridgeOutlivesSceneReloads) {
    struct Case {
        const char* name;
        std::function<void(Game&)> reload;
    };
    const Case cases[] = {
        {"language switch", [](Game& g) { On<QKSheZhiPanel>(g, "Canvas/ConfigPanel").ChangeEn(); }},
        {"skip", [](Game& g) { g.engine().host().SendMessage("TtadManager", "skip"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by both cases, so calls are counted from here.
        const size_t earlier = host.calls().size();
        Launch();
        game->Frames(60);
        const size_t started = host.calls().size();
        ASSERT_EQ(started, earlier + 5);  // Init and the four loads
        engine::Ref<TtadManager> before(&bridge());
        int granted = 0;
        Facade().ShowRewardVideo([&] { ++granted; });
        // Goes empty once the old canvas is destroyed, which proves that a reload took place;
        // without one, the checks below would pass for nothing.
        engine::NodeRef oldScene = At(*game, "Canvas").ref();
        c.reload(*game);
        // Twice the time of the last load, so a bridge that started over would show its repeated
        // calls.
        game->Frames(120);
        ASSERT_FALSE(oldScene.get()) << "the scene was reloaded";
        EXPECT_EQ(before.get(), &bridge());
        int bridges = 0;
        for (const auto& top : game->engine().scene().root().children()) bridges += top->name() == "AdmobInterface";
        EXPECT_EQ(bridges, 1);
        EXPECT_EQ(host.calls().size(), started + 1) << "only the video request since";
        EXPECT_EQ(host.calls().back().method, "VRewardVideo");
        host.SendMessage("TtadManager", "TestBackCall");
        game->Frames(1);
        EXPECT_EQ(granted, 1);
        EXPECT_EQ(game->errors(), std::vector<std::string>{});
        game.reset();
    }
}

struct BackCase {
    const char* name;
    // The second press runs a frame of its own: 59 + 1 frames make 1 s, 119 + 1 make 2 s.
    int framesBetween;
    bool quits;
};

TEST_F(AdsTest, TheBackKeyTwiceWithinTheWindowQuits) {
    const BackCase cases[] = {{"1 s apart", 59, true}, {"2 s apart", 119, false}};
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RecordingHost recorder;
        Launch({640, 1136}, &recorder);
        auto toasts = [&] {
            int n = 0;
            for (const auto& call : recorder.calls())
                n += call == HostCall{"makeToast", {game->services().texts.Text(TtadManager::kQuitToastKey)}};
            return n;
        };
        Back();
        EXPECT_EQ(toasts(), 1);
        EXPECT_EQ(bridge().escapeTimes, 1);
        game->Frames(c.framesBetween);
        Back();
        EXPECT_EQ(game->platform().quitRequested(), c.quits);
        EXPECT_EQ(toasts(), c.quits ? 1 : 2);
        // A press after the window counts as a first one again: it shows a second toast and leaves
        // the count at 1.
        if (!c.quits) {
            EXPECT_EQ(bridge().escapeTimes, 1);
        }
        game.reset();
    }
}

TEST_F(AdsTest, WithoutAHostNothingIsCalledButTheBackKeyStillQuits) {
    Launch({640, 1136}, &none);
    game->Frames(120);
    int granted = 0;
    Facade().ShowRewardVideo([&] { ++granted; });
    Facade().ShowBanner();
    Message("TestBackCall");
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(bridge().jo, nullptr);
    Back();
    Back();
    EXPECT_TRUE(game->platform().quitRequested());
}

TEST_F(AdsTest, TheAdvertPanelClosesItselfAndASecondFacadeRemovesItself) {
    Launch();
    EXPECT_FALSE(game->engine().scene().Find("Canvas/Ad2Panel")->activeSelf());
    engine::Node& copy = game->engine().scene().CreateNode("SecondAds");
    copy.AddComponent<AdmobInterface>();
    game->Frames(1);
    EXPECT_EQ(game->engine().scene().Find("SecondAds"), nullptr);
    // Had the copy registered itself before it was removed, the service would now refer to a
    // destroyed component.
    EXPECT_EQ(&game->services().adverts(),
              static_cast<Adverts*>(game->engine().scene().Find("AdmobInterface")->GetComponent<AdmobInterface>()));
}

}  // namespace
}  // namespace velmora::testing
