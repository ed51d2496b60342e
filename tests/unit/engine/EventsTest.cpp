/*
 * Sends touches through a headless engine and checks which button runs, then checks the input
 * queue and key names on their own. A touch is staged with SetTouch and takes effect in a later
 * frame, so a click needs one frame for the press and another for the release. Cases give points
 * from the top left, while the engine counts y from the bottom, hence the 1136 - y where touches
 * are set directly. The event tests share a fixture whose counters are raised by the panels'
 * listeners.
 */
#include <gtest/gtest.h>

#include "engine/Widgets.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Two full-screen panels, "Lower" below "Upper", each with a button; screen 640x1136.
struct EventsTest : ::testing::Test {
    TestEngine t;
    Node* canvas = nullptr;
    int lowerClicks = 0, upperClicks = 0;

    Node& Panel(const std::string& name, int& counter) {
        Node& n = canvas->AddChild(name);
        n.rect().w = 640;
        n.rect().h = 1136;
        n.AddComponent<Image>();
        // The listener holds a reference to the caller's counter, so that counter must live as
        // long as clicks can arrive.
        n.AddComponent<Button>().AddListener([&counter] { ++counter; });
        return n;
    }
    void SetUp() override {
        canvas = &t.scene().CreateNode("Canvas");
        canvas->rect().w = 640;
        canvas->rect().h = 1136;
        // Order matters: a sibling added later lies above, and the tests expect Upper to be hit
        // first.
        Panel("Lower", lowerClicks);
        Panel("Upper", upperClicks);
        t.scene().RunStarts();
    }
    // The lookup result is dereferenced unchecked, so this works only after SetUp and while both
    // nodes keep their names.
    Node& upper() { return *t.scene().Find("Canvas/Upper"); }
};

TEST_F(EventsTest, TopMostTargetTakesTheClick) {
    // The centre of the screen, 640 / 2 by 1136 / 2, where both panels lie under the finger.
    t.Tap(320, 568);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
}

TEST_F(EventsTest, CanvasGroupThatLetsRaycastsThroughPassesTheClickBelow) {
    CanvasGroup& g = upper().AddComponent<CanvasGroup>();
    g.alpha = 0;
    // This flag, not the zero alpha, opens the way to the panel below; the second tap keeps the
    // alpha and sets only the flag back.
    g.blocksRaycasts = false;
    t.Tap(320, 568);
    EXPECT_EQ(upperClicks, 0);
    EXPECT_EQ(lowerClicks, 1);

    g.blocksRaycasts = true;  // transparent but blocking still catches it
    t.Tap(320, 568);
    EXPECT_EQ(upperClicks, 1);
}

TEST_F(EventsTest, DisabledCanvasGroupChangesNothing) {
    CanvasGroup& g = upper().AddComponent<CanvasGroup>();
    g.blocksRaycasts = false;
    g.interactable = false;
    // Both flags above would keep the click from Upper if the group were enabled. Disabled, it has
    // no say and Upper's button runs.
    g.SetEnabled(false);
    t.Tap(320, 568);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
}

TEST_F(EventsTest, ButtonThatIsNotInteractableSwallowsTheClick) {
    // The button refuses the click but its panel is still the one hit, so nothing is passed down
    // to Lower.
    upper().GetComponent<Button>()->interactable = false;
    t.Tap(320, 568);
    EXPECT_EQ(upperClicks, 0);
    EXPECT_EQ(lowerClicks, 0);
}

TEST_F(EventsTest, ClickGoesToNearestHandlerAboveTheHitAndMasksClip) {
    Node& holder = upper().AddChild("Mask");
    // Centred on the screen, the mask spans x from 270 to 370 and the label from 20 to 620. The
    // second tap, at x 520, is therefore on the label but clipped away.
    holder.rect().w = holder.rect().h = 100;
    holder.AddComponent<Mask>();
    Node& label = holder.AddChild("Label");  // no handler of its own; wider than its mask
    label.rect().w = 600;
    label.AddComponent<Text>();
    int maskClicks = 0;
    holder.AddComponent<Button>().AddListener([&] { ++maskClicks; });

    t.Tap(320, 568);  // inside the mask: the label is hit, its parent's button runs
    EXPECT_EQ(maskClicks, 1);
    t.Tap(320 + 200, 568);  // on the label but outside the mask: the panel behind gets it
    EXPECT_EQ(maskClicks, 1);
    EXPECT_EQ(upperClicks, 1);
}

// A control drawn smaller than the minimum touch size takes taps over that size, centred on
// it; a picture that is no control keeps its drawn rect.
TEST_F(EventsTest, ASmallControlTakesTapsOverItsMinimumTouchSize) {
    // It spans x from 300 to 340. With a minimum of 80 it takes taps from 280 to 360, so 350 hits
    // and 361 misses. The badge spans 500 to 540; were it to grow too, the tap at 550 would hit it
    // instead of the panel.
    Node& icon = upper().AddChild("Icon");  // 40 x 40 at the centre (320, 568)
    icon.rect().w = icon.rect().h = 40;
    icon.AddComponent<Image>();
    int iconClicks = 0;
    icon.AddComponent<Button>().AddListener([&] { ++iconClicks; });
    Node& badge = upper().AddChild("Badge");  // a picture, 200 to the right
    badge.rect().x = 200;
    badge.rect().w = badge.rect().h = 40;
    badge.AddComponent<Image>();
    t.scene().RunStarts();
    const struct {
        const char* name;
        float minimum;
        Vec2 at;  // top-left screen point
        int icon, upper;
    } cases[] = {
        {"beside the icon, no minimum", 0, {320 + 30, 568}, 0, 1},
        {"beside the icon, inside the minimum", 80, {320 + 30, 568}, 1, 0},
        {"above it, just inside", 80, {320, 568 - 39.5f}, 1, 0},
        {"past the minimum's edge", 80, {320 + 41, 568}, 0, 1},
        {"beside the picture, which does not grow", 80, {520 + 30, 568}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run on one scene, so the counts start again for each; the minimum is set anew
        // as well, with 0 leaving the drawn rect as it is.
        iconClicks = upperClicks = 0;
        t.engine.events().SetMinimumTouchSize(c.minimum);
        t.Tap(c.at.x, c.at.y);
        EXPECT_EQ(iconClicks, c.icon);
        EXPECT_EQ(upperClicks, c.upper);
    }
}

// The game's tap sound hears each click that ran a button, and no refused one.
TEST_F(EventsTest, EveryClickThatRunsAButtonIsHeardOnce) {
    int heard = 0;
    // The hook belongs to the event system and not to one button, so it hears Upper and Lower
    // alike.
    t.engine.events().buttonClicked = [&] { ++heard; };
    t.Tap(320, 568);
    EXPECT_EQ(heard, 1);
    upper().GetComponent<Button>()->interactable = false;
    t.Tap(320, 568);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(upperClicks, 1);
    // A press without a pointer is a press too.
    t.scene().Find("Canvas/Lower")->GetComponent<Button>()->Press();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(lowerClicks, 1);
}

struct TouchCase {
    // Also used as the suffix of the generated test's name, which GoogleTest limits to letters,
    // digits and underscores and wants unique.
    const char* name;
    Vec2 end;             // top-left screen point where the finger lifts
    TouchPhase endPhase;  // ended or cancelled
    int upperClicks;
};

// Takes the scene and counters from the fixture and adds GetParam, so every case starts on a fresh
// engine.
class ClickRuleTest : public EventsTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ClickRuleTest, ClickNeedsTheSameNodeLittleMovementAndAnEndedTouch) {
    // Only the upper half of the screen holds the upper panel.
    upper().rect().h = 568;
    // Offsets run from the centre and upwards: a panel 568 high moved up by 284 fills the top
    // half. The press at (100, 200) lands on it, and (100, 600) lies on Lower.
    upper().rect().y = 284;
    const TouchCase& c = GetParam();
    t.engine.input().SetTouch(0, TouchPhase::Began, {100, 1136 - 200});
    t.Frames(1);
    // The press was at x 100, so a release at 109 is 9 away and still clicks, while 110 is 10 away
    // and does not.
    t.engine.input().SetTouch(0, c.endPhase, {c.end.x, 1136 - c.end.y});
    t.Frames(1);
    EXPECT_EQ(upperClicks, c.upperClicks);
    // A lifted finger is still listed during the frame that reports it, so the count drops to zero
    // one frame later.
    t.Frames(1);
    EXPECT_EQ(t.engine.input().touchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClickRuleTest,
                         ::testing::Values(TouchCase{"still", {100, 200}, TouchPhase::Ended, 1},
                                           TouchCase{"moved9", {109, 200}, TouchPhase::Ended, 1},
                                           TouchCase{"moved10", {110, 200}, TouchPhase::Ended, 0},
                                           TouchCase{"cancelled", {100, 200}, TouchPhase::Canceled, 0},
                                           TouchCase{"endsOverAnotherNode", {100, 600}, TouchPhase::Ended, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes staged together, before one frame, as a quick click or a slow frame delivers them.
struct BurstCase {
    const char* name;
    // All for finger 0, in the order they are staged.
    std::vector<std::pair<TouchPhase, Vec2>> changes;  // top-left screen points
    int upperClicks;
};

class BurstTest : public EventsTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, ChangesStagedInOneFrameAreHandedOutOnePerFrame) {
    for (auto& [phase, p] : GetParam().changes) t.engine.input().SetTouch(0, phase, {p.x, 1136 - p.y});
    // Enough for the longest case: four changes handed out one a frame, and a further frame for
    // the lifted finger to leave before idle is checked.
    t.Frames(6);
    EXPECT_EQ(upperClicks, GetParam().upperClicks);
    EXPECT_EQ(lowerClicks, 0);
    EXPECT_TRUE(t.engine.input().idle());
}

// The slop is measured from the press during the whole touch. (106, 205) is about 7.8 away and
// keeps the click; (130, 200) is 30 away and loses it, though the release is back at the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, BurstTest,
    ::testing::Values(
        BurstCase{"downUp", {{TouchPhase::Began, {100, 200}}, {TouchPhase::Ended, {100, 200}}}, 1},
        BurstCase{"moveInsideSlop",
                  {{TouchPhase::Began, {100, 200}}, {TouchPhase::Moved, {106, 205}}, {TouchPhase::Ended, {104, 203}}},
                  1},
        // Out past the slop and back for the release: a drag, not a click.
        BurstCase{"moveLeavesSlop",
                  {{TouchPhase::Began, {100, 200}}, {TouchPhase::Moved, {130, 200}}, {TouchPhase::Ended, {100, 200}}},
                  0},
        BurstCase{"twoClicks",
                  {{TouchPhase::Began, {100, 200}},
                   {TouchPhase::Ended, {100, 200}},
                   {TouchPhase::Began, {300, 200}},
                   {TouchPhase::Ended, {300, 200}}},
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

// The touch fields under test, copied out so that a whole frame can be compared as one vector.
struct Seen {
    int finger;
    TouchPhase phase;
    Vec2 position, delta;
    bool operator==(const Seen&) const = default;
};
// The phase is a scoped enum and has no stream output of its own, so it is printed as its number.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << s.finger << " phase " << static_cast<int>(s.phase) << " at " << s.position.x << "," << s.position.y
        << " delta " << s.delta.x << "," << s.delta.y << "}";
}

TEST(InputTest, QueuedChangesComeOutOnePhasePerFrameAndMovesCoalesce) {
    Input in;
    in.SetTouch(0, TouchPhase::Began, {10, 10});
    in.SetTouch(0, TouchPhase::Moved, {12, 10});
    in.SetTouch(0, TouchPhase::Moved, {15, 14});
    in.SetTouch(0, TouchPhase::Ended, {15, 14});
    in.SetTouch(2, TouchPhase::Began, {40, 40});
    in.SetTouch(2, TouchPhase::Canceled, {40, 40});
    EXPECT_FALSE(in.idle());  // nothing is down yet, but changes wait

    auto frame = [&] {
        // Each call takes the next change of every finger. Finger 2 therefore moves on alongside
        // finger 0 and does not wait for it.
        in.BeginFrame();
        std::vector<Seen> seen;
        for (const Touch& t : in.touches()) seen.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
        return seen;
    };
    using P = TouchPhase;
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, P::Began, {10, 10}, {}}, {2, P::Began, {40, 40}, {}}}));
    // The two waiting moves came out as one: from (10, 10) straight to (15, 14), a delta of (5,
    // 4).
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, P::Moved, {15, 14}, {5, 4}}, {2, P::Canceled, {40, 40}, {}}}));
    EXPECT_EQ(frame(), (std::vector<Seen>{{0, P::Ended, {15, 14}, {}}}));
    // The queue is empty, but the ended touch is still listed until the next BeginFrame.
    EXPECT_FALSE(in.idle());
    EXPECT_EQ(frame(), (std::vector<Seen>{}));
    EXPECT_TRUE(in.idle());
}

TEST(InputTest, FingersNotSetAgainAreStationaryAndEndedOnesLeaveAfterTheirFrame) {
    Input in;
    in.SetTouch(3, TouchPhase::Began, {10, 10});
    in.SetTouch(1, TouchPhase::Began, {50, 50});
    in.PressKey(Key::D);
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    // The index is a place in the sorted list, not a finger id; finger 3 was set first and still
    // comes second.
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);  // ordered by finger id
    EXPECT_TRUE(in.GetKeyDown(Key::D));

    in.SetTouch(3, TouchPhase::Moved, {16, 2});
    in.BeginFrame();
    // A key press counts as down for one frame only.
    EXPECT_FALSE(in.GetKeyDown(Key::D));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
    // The step since the frame before: 16 - 10 and 2 - 10.
    EXPECT_EQ(in.GetTouch(1).deltaPosition, (Vec2{6, -8}));

    in.SetTouch(1, TouchPhase::Ended, {50, 50});
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    // Indexes shift when a finger leaves: finger 3 was at 1 and is now at 0.
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{0, 0}));
}

// Parsing maps several names to one key, as "Back" and "Escape" do, and gives nullopt for an
// unknown or empty name. KeyName goes the other way and returns a single name.
TEST(InputTest, KeyNames) {
    EXPECT_EQ(ParseKey("D"), Key::D);
    EXPECT_EQ(ParseKey("d"), Key::D);
    EXPECT_EQ(ParseKey("7"), Key::Digit7);
    EXPECT_EQ(ParseKey("Back"), Key::Escape);
    EXPECT_EQ(ParseKey("Escape"), Key::Escape);
    EXPECT_EQ(ParseKey("F13"), std::nullopt);
    EXPECT_EQ(ParseKey(""), std::nullopt);
    EXPECT_EQ(ParseKey("Plus"), Key::Plus);
    EXPECT_EQ(KeyName(Key::Minus), "Minus");
    EXPECT_EQ(KeyName(Key::Q), "Q");
}

}  // namespace
