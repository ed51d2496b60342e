/*
 * Drives the overlay that draws the desktop host's video, banner and toast over the game and takes
 * the input meant for them. Tests put something on show through host.Call, let time pass with
 * t.Frames at 60 frames a second, then look at what Draw logs and whether HandlePress or HandleKey
 * reports the input as taken. Overlay and engine share one host, so a close made through the
 * overlay shows in the host's state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/HostActivity.h"
#include "frontend/sdl/platform/HostOverlay.h"
#include "support/TestEngine.h"

namespace {

using engine::Vec2;
using velmora::sdl::HostOverlay;
using velmora::sdl::ViewTransform;

// Keeps what was drawn: "quad" for a plain shape, the text for a label.
class DrawLog : public engine::Renderer {
public:
    std::vector<std::string> items;
    // Pictures only, so indices stop matching items once a label is drawn.
    std::vector<engine::Quad> quads;
    void BeginFrame() override {}
    void DrawPicture(const engine::PictureDraw& p) override {
        items.push_back(p.sprite.empty() ? "quad" : std::string(p.sprite));
        quads.push_back(p.quad);
    }
    void DrawLabel(const engine::LabelDraw& l) override { items.emplace_back(l.text); }
    void PushClip(const engine::Quad&) override {}
    void PopClip() override {}
    void EndFrame() override {}
    bool Has(const std::string& text) const { return std::find(items.begin(), items.end(), text) != items.end(); }
};

// The game's receiving object as far as the host can tell: it counts rewards.
class Rewarded : public engine::Component {
    ENGINE_COMPONENT(Rewarded)
public:
    int rewards = 0;
    static void Describe(engine::Bindings& b) { b.Method("TestBackCall", &Rewarded::TestBackCall); }
    void TestBackCall() { ++rewards; }
};

// Member order matters: the engine is given the host's address and probe lives in the engine's
// scene, so host comes before t and t before probe. Destruction runs the other way, so the host
// outlives the engine and the overlay.
struct OverlayTest : ::testing::Test {
    static constexpr Vec2 kScreen{640, 1136};
    engine::DesktopHost host;
    testing_support::TestEngine t{[this] {
        engine::EngineOptions o;
        o.host = &host;
        return o;
    }()};
    Rewarded& probe = t.scene().CreateNode("Ads").AddComponent<Rewarded>();
    HostOverlay overlay{&host, kScreen};
    ViewTransform view{kScreen, kScreen};

    DrawLog Draw() {
        DrawLog log;
        overlay.Draw(log, view);
        return log;
    }
    // The first call names the node holding the probe, the second starts the video, which is on
    // show at once, before any frame runs.
    void AskVideo() {
        host.Call("Init_VRewardVideo", {std::string("Ads")});
        host.Call("VRewardVideo");
    }
};

TEST_F(OverlayTest, WithNothingOnShowItDrawsAndTakesNothing) {
    EXPECT_TRUE(Draw().items.empty());
    EXPECT_FALSE(overlay.showing());
    for (Vec2 p : {overlay.videoClose().centre(), overlay.bannerClose().centre(), Vec2{320, 568}})
        EXPECT_FALSE(overlay.HandlePress(p)) << p.x << "," << p.y;

    // Only the desktop host has anything to show.
    engine::RecordingHost recorder;
    HostOverlay other(&recorder, kScreen), none(nullptr, kScreen);
    recorder.Call("BannerloadExpressAd_600_90");
    DrawLog log;
    other.Draw(log, view);
    none.Draw(log, view);
    EXPECT_TRUE(log.items.empty());
    EXPECT_FALSE(other.HandlePress(other.banner().centre()));
}

TEST_F(OverlayTest, AVideoClosedEarlyGrantsNothingAndNoPressGetsThrough) {
    AskVideo();
    DrawLog first = Draw();
    EXPECT_TRUE(first.Has("5"));
    // 90 frames are 1.5 seconds; 3.5 of the 5 remain and the label rounds up to 4.
    t.Frames(90);
    EXPECT_TRUE(Draw().Has("4"));

    // Anywhere but the close control: taken, and the video plays on.
    EXPECT_TRUE(overlay.HandlePress({320, 568}));
    EXPECT_TRUE(overlay.HandlePress(overlay.bannerClose().centre()));
    EXPECT_TRUE(host.videoRemaining());

    EXPECT_TRUE(overlay.HandlePress(overlay.videoClose().centre()));
    EXPECT_FALSE(host.videoRemaining());
    EXPECT_TRUE(Draw().items.empty());
    // Twice the video's length, so a reward that came late would be counted.
    t.Frames(600);
    EXPECT_EQ(probe.rewards, 0);
    EXPECT_FALSE(overlay.HandlePress({320, 568}));
}

// The video lies over every screen of the game: Escape closes it as its close control
// does, and no key reaches the screens beneath while it shows.
TEST_F(OverlayTest, WhileTheVideoShowsEscapeClosesItAndNoKeyGetsThrough) {
    EXPECT_FALSE(overlay.HandleKey(engine::Key::Escape));
    AskVideo();
    EXPECT_TRUE(overlay.HandleKey(engine::Key::Return));
    EXPECT_TRUE(host.videoRemaining());
    EXPECT_TRUE(overlay.HandleKey(engine::Key::Escape));
    EXPECT_FALSE(host.videoRemaining());
    t.Frames(600);
    EXPECT_EQ(probe.rewards, 0);
    EXPECT_FALSE(overlay.HandleKey(engine::Key::Escape));
}

TEST_F(OverlayTest, AVideoWatchedToTheEndLeavesAndRewardsOnce) {
    AskVideo();
    t.Frames(300);
    EXPECT_TRUE(Draw().items.empty());
    EXPECT_FALSE(overlay.HandlePress({320, 568}));
    // The first 300 frames were the full 5 seconds; these would catch a reward given twice.
    t.Frames(300);
    EXPECT_EQ(probe.rewards, 1);
}

TEST_F(OverlayTest, TheVideoCoversTheWholeWindowBarsIncluded) {
    // Fitted whole into a square window the screen is about 563 wide, 640 x 1000 / 1136, which
    // leaves bars at both sides for the video to cover too.
    view = ViewTransform(kScreen, {1000, 1000});
    AskVideo();
    DrawLog log = Draw();
    ASSERT_FALSE(log.quads.empty());
    // Corners 0 and 2 are bottom-left and top-right. Output y runs downwards, so the bottom edge
    // is at 1000.
    Vec2 bottomLeft = view.WorldToOutput(log.quads[0][0]), topRight = view.WorldToOutput(log.quads[0][2]);
    EXPECT_NEAR(bottomLeft.x, 0, 1e-2);
    EXPECT_NEAR(bottomLeft.y, 1000, 1e-2);
    EXPECT_NEAR(topRight.x, 1000, 1e-2);
    EXPECT_NEAR(topRight.y, 0, 1e-2);
}

TEST_F(OverlayTest, TheBannerTakesItsPressesAndItsCloseControlHidesIt) {
    host.Call("BannerloadExpressAd_600_90");
    EXPECT_TRUE(Draw().Has("velmora"));
    EXPECT_TRUE(overlay.HandlePress(overlay.banner().centre()));
    EXPECT_TRUE(host.bannerShown());
    // The strip is 96 units high at this width, so the screen's centre lies above it and the press
    // is left to the game.
    EXPECT_FALSE(overlay.HandlePress({320, 568}));

    EXPECT_TRUE(overlay.HandlePress(overlay.bannerClose().centre()));
    EXPECT_FALSE(host.bannerShown());
    EXPECT_FALSE(overlay.HandlePress(overlay.banner().centre()));
}

// The strip drawn and pressed is the one the host reports, which the game keeps clear of:
// across the window's width, in landscape too.
TEST_F(OverlayTest, TheBannerIsAsTallAsTheHostSaysAtEveryShape) {
    host.Call("BannerloadExpressAd_600_90");
    for (Vec2 screen : {Vec2{640, 1136}, Vec2{768, 1024}, Vec2{1136, 640}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        const float height = host.BannerHeight(screen);
        // The strip keeps its proportions across the width: 96 high for 640, 115.2 for 768, 170.4
        // for 1136.
        EXPECT_FLOAT_EQ(height, screen.x * 90 / 600);
        HostOverlay shaped(&host, screen);
        view = ViewTransform(screen, screen);
        DrawLog log;
        shaped.Draw(log, view);
        ASSERT_FALSE(log.quads.empty());
        const Vec2 bottomLeft = view.WorldToOutput(log.quads[0][0]), topRight = view.WorldToOutput(log.quads[0][2]);
        EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
        EXPECT_NEAR(bottomLeft.y, screen.y, 1e-3);
        EXPECT_NEAR(topRight.x, screen.x, 1e-3);
        EXPECT_NEAR(topRight.y, screen.y - height, 1e-3);
        // Presses count y upwards from the bottom edge, so these two fall one unit either side of
        // the strip's top.
        EXPECT_TRUE(shaped.HandlePress({screen.x / 4, height - 1}));
        EXPECT_FALSE(shaped.HandlePress({screen.x / 4, height + 1}));
    }
    // Without the plugin there is no banner, and nothing to keep clear of.
    EXPECT_EQ(engine::NoHost().BannerHeight({768, 1024}), 0);
}

TEST_F(OverlayTest, TheToastShowsAboveEverythingForTwoSecondsAndTakesNoPress) {
    host.Call("BannerloadExpressAd_600_90");
    AskVideo();
    host.Call("makeToast", {std::string("再次按下返回退出!")});
    DrawLog log = Draw();
    ASSERT_FALSE(log.items.empty());
    // Drawn last, hence on top of the video and the banner.
    EXPECT_EQ(log.items.back(), "再次按下返回退出!");
    EXPECT_GT(overlay.toast().min.y, overlay.banner().max.y);
    // The video takes presses anywhere, so it has to go before the press below can test the toast
    // alone.
    host.CloseVideo();
    host.CloseBanner();
    EXPECT_FALSE(overlay.HandlePress(overlay.toast().centre()));
    // Two seconds are 120 frames: the toast is still there after 119 and gone with the next.
    t.Frames(119);
    EXPECT_TRUE(overlay.showing());
    t.Frames(1);
    EXPECT_FALSE(overlay.showing());
    EXPECT_TRUE(Draw().items.empty());
}

}  // namespace
