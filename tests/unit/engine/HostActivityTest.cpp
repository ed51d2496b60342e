/*
 * Checks the traffic between the game and its host: messages that the host sends to named nodes,
 * and calls that the game makes to the host. A receiver component notes what arrives and in which
 * frame, and a fixture template launches an engine over the host type that a test picks. The host
 * outlives a launch, so a relaunch shows what it drops and what it keeps. The desktop host's video
 * and toast run on engine time, at a sixtieth of a second a frame, so the tests count frames to
 * find the moment something ends.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/HostActivity.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Stands where the game's receiving object will: counts the messages it gets and notes
// the frame each arrived in, relative to its own updates.
class Receiver : public Component {
    ENGINE_COMPONENT(Receiver)
public:
    std::vector<std::string> got;  // "method@frame[:text]"
    int64_t lastUpdate = 0;
    bool sendOnUpdate = false;

    // A message finds its method by the name bound here. "Explode" is not bound, which is what the
    // test for a missing method relies on.
    static void Describe(Bindings& b) {
        b.Method("TestBackCall", &Receiver::TestBackCall);
        b.MethodWithText("Say", &Receiver::Say);
        b.Method("Boom", &Receiver::Boom);
    }
    void Update() override {
        lastUpdate = engine().time().frameCount;
        if (sendOnUpdate) {
            // Cleared before sending, so that one request gives one message and not one in every
            // later frame.
            sendOnUpdate = false;
            engine().host().SendMessage("Receiver", "TestBackCall");
        }
    }
    void TestBackCall() { Note("TestBackCall", ""); }
    void Say(const std::string& text) { Note("Say", ":" + text); }
    void Boom() { throw std::runtime_error("boom"); }

private:
    void Note(const std::string& method, const std::string& extra) {
        // Update stores the frame's number, so an equal number means that this frame's update has
        // already run. In frame 1, before the update, lastUpdate is 0 and the note reads
        // "TestBackCall@1"; after it, "(late)" would be added and the comparison would fail.
        int64_t frame = engine().time().frameCount;
        // A message belongs before the frame's updates, never after them.
        got.push_back(method + "@" + std::to_string(frame) + (lastUpdate == frame ? "(late)" : "") + extra);
    }
};

template <class Host>
struct HostTest : ::testing::Test {
    // Declared before the engine so that it is destroyed after it; the engine's options hold a
    // pointer to it.
    Host host;
    std::optional<TestEngine> t;
    // Points into the current scene, so it is only good until the next Launch, which sets it anew.
    Receiver* receiver = nullptr;

    void SetUp() override { Launch(); }
    void Launch() {
        // The old engine goes first, so that two engines never share the host.
        t.reset();
        EngineOptions o;
        o.host = &host;
        t.emplace(o);
        // An inactive namesake comes first: messages go to the first active one.
        Node& hidden = t->scene().CreateNode("Receiver");
        hidden.AddComponent<Receiver>();
        hidden.SetActive(false);
        receiver = &t->scene().CreateNode("Receiver").AddComponent<Receiver>();
        t->scene().RunStarts();
    }
    Engine& engine() { return t->engine; }
    const std::vector<std::string>& errors() { return t->log.errors(); }
};

using MessageTest = HostTest<RecordingHost>;

TEST_F(MessageTest, DeliveredToTheFirstActiveNodeOfThatNameBeforeTheNextFramesUpdates) {
    host.SendMessage("Receiver", "TestBackCall");
    host.SendMessage("Receiver", "Say", "hello there");
    EXPECT_TRUE(receiver->got.empty()) << "delivered before any frame ran";
    t->Frames(2);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"TestBackCall@1", "Say@1:hello there"}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(MessageTest, SentDuringAFrameWaitsForTheFrameAfter) {
    // The message is sent in the update of frame 1 and so arrives at the start of frame 2, not
    // later in the same frame.
    receiver->sendOnUpdate = true;
    t->Frames(1);
    EXPECT_TRUE(receiver->got.empty());
    t->Frames(1);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"TestBackCall@2"}));
}

TEST_F(MessageTest, MissingNodeOrMethodAndAThrowingReceiverAreLoggedAndTheRestArrives) {
    host.SendMessage("Nobody", "TestBackCall");
    host.SendMessage("Receiver", "Explode");
    host.SendMessage("Receiver", "Boom");
    host.SendMessage("Receiver", "TestBackCall");
    t->Frames(1);
    // Each failed message logs one line, in the order of sending. An exception from the receiver
    // is caught and its text logged, and the fourth message still arrives in the same frame.
    EXPECT_EQ(errors(), (std::vector<std::string>{"SendMessage: no active node named \"Nobody\" for TestBackCall",
                                                  "SendMessage Explode has no receiver on \"Receiver\"", "boom"}));
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"TestBackCall@1"}));
}

TEST_F(MessageTest, ARelaunchDropsWhatTheOldGameWasSentButKeepsTheCalls) {
    host.Call("Init", {std::string("1234567"), int64_t{280}, 0.5});
    host.SendMessage("Receiver", "TestBackCall");
    Launch();
    t->Frames(1);
    EXPECT_TRUE(receiver->got.empty());
    // The recorded arguments keep their kinds: a string of digits stays a string, and 280 stays an
    // integer.
    EXPECT_EQ(HostCallsJson(host.calls()).dump(), R"([{"method":"Init","args":["1234567",280,0.5]}])");
}

TEST(NoHost, IsAbsentAndDropsCalls) {
    NoHost host;
    host.Call("makeToast", {std::string("hi")});
    EXPECT_FALSE(host.present());
    EXPECT_TRUE(host.calls().empty());
    // An engine without a host of the front end's gets one like it.
    TestEngine t;
    EXPECT_FALSE(t.engine.host().present());
}

using DesktopTest = HostTest<DesktopHost>;

// The first call names the node that gets the reward and the second asks for the video; without
// the first, the second starts nothing.
void AskVideo(HostActivity& host) {
    host.Call("Init_VRewardVideo", {std::string("Receiver")});
    host.Call("VRewardVideo");
}

TEST_F(DesktopTest, AVideoWatchedToTheEndRewardsOnceFiveSecondsLater) {
    // Ten frames pass first, so that the deadline, 10/60 + 5 seconds, shows it is engine time and
    // not time since the request.
    t->Frames(10);
    AskVideo(host);
    t->Frames(299);
    ASSERT_TRUE(host.videoRemaining());
    EXPECT_NEAR(*host.videoRemaining(), 1.0 / 60, 1e-4);
    EXPECT_NEAR(*host.NextDeadline(), 10.0 / 60 + 5, 1e-4);
    t->Frames(1);  // 5 s: the video ends and the reward is on its way
    EXPECT_FALSE(host.videoRemaining());
    EXPECT_TRUE(receiver->got.empty());
    // The video ends in frame 10 + 300 = 310 and sends its message then, which is delivered before
    // the updates of frame 311.
    t->Frames(1);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"TestBackCall@311"}));
    // Ten more seconds, to see that the reward does not come twice.
    t->Frames(600);
    EXPECT_EQ(receiver->got.size(), 1u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(DesktopTest, AskingAgainWhileItPlaysChangesNothing) {
    t->Frames(1);
    AskVideo(host);
    host.Call("VRewardVideo");  // asked for again while it plays: still one video, one reward
    t->Frames(300, 1.f / 60);
    EXPECT_TRUE(receiver->got.empty());
    // Asked for in frame 1, the video ends in frame 301 and the reward arrives in 302. Had the
    // second request started a new video or queued another, the frame or the number of messages
    // would differ.
    t->Frames(1);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"TestBackCall@302"}));
}

TEST_F(DesktopTest, AVideoClosedEarlyGrantsNothing) {
    AskVideo(host);
    // Two of the five seconds have passed, and the frames after closing run well beyond the moment
    // the video would have ended.
    t->Frames(120);
    host.CloseVideo();
    EXPECT_FALSE(host.videoRemaining());
    t->Frames(600);
    EXPECT_TRUE(receiver->got.empty());
    EXPECT_FALSE(host.NextDeadline());
}

TEST(DesktopHost, WithRewardsOffTheVideoEndsWithoutAMessage) {
    // With false the video still plays for its full time, but no reward is sent at its end.
    DesktopHost host(false);
    EngineOptions o;
    o.host = &host;
    TestEngine t(o);
    auto& r = t.scene().CreateNode("Receiver").AddComponent<Receiver>();
    AskVideo(host);
    t.Frames(301);
    EXPECT_FALSE(host.videoRemaining());
    t.Frames(300);
    EXPECT_TRUE(r.got.empty());
}

TEST_F(DesktopTest, NoVideoBeforeTheGameNamedItsReceiver) {
    host.Call("VRewardVideo");
    EXPECT_FALSE(host.videoRemaining());
    t->Frames(400);
    EXPECT_TRUE(receiver->got.empty());
    // The request is recorded even though it has no effect.
    EXPECT_EQ(host.calls().size(), 1u);
}

TEST_F(DesktopTest, ToastAndBannerAreKeptForTheWindow) {
    host.Call("makeToast", {std::string("再次按下返回退出!")});
    host.Call("BannerloadExpressAd_600_90");
    EXPECT_EQ(host.toast(), "再次按下返回退出!");
    EXPECT_TRUE(host.bannerShown());
    // The toast lasts two seconds, which is 120 frames: it is still there after 119 and gone after
    // one more.
    t->Frames(119);
    EXPECT_TRUE(host.toast());
    t->Frames(1);
    EXPECT_FALSE(host.toast());

    host.Call("CloseBanner600_90");
    EXPECT_FALSE(host.bannerShown());
    host.Call("BannerloadExpressAd_600_90");
    host.CloseBanner();
    EXPECT_FALSE(host.bannerShown());

    // A relaunch starts with nothing on screen and no receiver; the record goes on.
    host.Call("BannerloadExpressAd_600_90");
    AskVideo(host);
    Launch();
    EXPECT_FALSE(host.bannerShown());
    EXPECT_FALSE(host.videoRemaining());
    EXPECT_EQ(host.receiver(), "");
    // Seven calls over both launches: the toast, three banners shown, one closed through Call, and
    // the two of AskVideo. CloseBanner is called on the host directly and leaves no record.
    EXPECT_EQ(host.calls().size(), 7u);
}

}  // namespace
