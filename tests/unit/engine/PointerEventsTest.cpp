/*
 * Drives the engine's pointer input with staged touches, one per frame, and checks which component
 * receives which event in what order. The fixture builds a small scene whose handler components
 * all append to one shared log, so the order across different targets is visible. A parameterised
 * table covers whole gestures by event name: taps, drags, cancels, masking, and targets that
 * change while pressed. A separate test checks the data inside the events. Touches are given in
 * top-left coordinates and flipped on the way in, while the logged events hold bottom-left ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Widgets.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// One logged call. The event is stored by value, so the checks after the last frame still see it
// as it was when the handler ran.
struct Seen {
    std::string what;  // "probe:kind"
    PointerEvent e;
};

// Records into a shared list the events of the kinds it handles.
class Probe : public Component,
              public PointerDownHandler,
              public PointerUpHandler,
              public PointerClickHandler,
              public BeginDragHandler,
              public DragHandler,
              public EndDragHandler {
    ENGINE_COMPONENT(Probe)
public:
    // The log is held by reference and belongs to the fixture; the name tells apart the two probes
    // that write to it.
    Probe(std::vector<Seen>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
    void OnBeginDrag(const PointerEvent& e) override { Note("begin", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEvent& e) override { Note("end", e); }

private:
    void Note(const char* kind, const PointerEvent& e) { log_.push_back({name_ + ":" + kind, e}); }
    std::vector<Seen>& log_;
    std::string name_;
};

// A scroll view: takes drags only, and leaves presses and clicks to what it holds.
class DragOnly : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
    ENGINE_COMPONENT(DragOnly)
public:
    explicit DragOnly(std::vector<Seen>& log) : log_(log) {}
    void OnBeginDrag(const PointerEvent& e) override { log_.push_back({"scroll:begin", e}); }
    void OnDrag(const PointerEvent& e) override { log_.push_back({"scroll:drag", e}); }
    void OnEndDrag(const PointerEvent& e) override { log_.push_back({"scroll:end", e}); }

private:
    std::vector<Seen>& log_;
};

// Has no drag handlers, unlike Probe. A drag that starts on the item therefore goes to the
// DragOnly on its parent, while down and up stay here: "item:down" is followed by "scroll:begin".
class PressOnly : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
    ENGINE_COMPONENT(PressOnly)
public:
    explicit PressOnly(std::vector<Seen>& log) : log_(log) {}
    void OnPointerDown(const PointerEvent& e) override { log_.push_back({"item:down", e}); }
    void OnPointerUp(const PointerEvent& e) override { log_.push_back({"item:up", e}); }
    void OnPointerClick(const PointerEvent& e) override { log_.push_back({"item:click", e}); }

private:
    std::vector<Seen>& log_;
};

// Screen 640x1136; points below are top-left screen coordinates.
//   Back: full screen, everything (probe "back")
//   Scroll: a 300x300 mask at the centre (320, 568) taking drags
//     Item: 300x300, presses and clicks
//       Label: 600 wide, no handler; the part outside the mask is not hit
//   Group: a canvas group at (320, 168)
//     Knob: 100x100, everything (probe "knob")
struct PointerEventsTest : ::testing::Test {
    TestEngine t;
    std::vector<Seen> log;

    PointerEventsTest() {
        Node& canvas = t.scene().CreateNode("Canvas");
        canvas.rect().w = 640;
        canvas.rect().h = 1136;
        // Added first, so its later siblings lie in front of it and it receives only what they
        // leave uncovered.
        Node& back = canvas.AddChild("Back");
        back.rect() = canvas.rect();
        back.AddComponent<Image>();
        back.AddComponent<Probe>(log, "back");
        Node& scroll = canvas.AddChild("Scroll");
        scroll.rect().w = scroll.rect().h = 300;
        scroll.AddComponent<Mask>();
        scroll.AddComponent<DragOnly>(log);
        Node& item = scroll.AddChild("Item");
        item.rect().w = item.rect().h = 300;
        item.AddComponent<Image>();
        item.AddComponent<PressOnly>(log);
        // Centred on the item, the label spans x from 20 to 620, while the mask shows only 170 to
        // 470. A touch at x 570 is on the label but outside the mask, and must reach the back
        // panel.
        Node& label = item.AddChild("Label");
        label.rect().w = 600;
        label.AddComponent<Text>();
        Node& group = canvas.AddChild("Group");
        // The rect's y points up from the parent's centre: 568 - 400 puts the group at 168 from
        // the top, which is where kKnob aims.
        group.rect().y = 400;
        group.AddComponent<CanvasGroup>();
        Node& knob = group.AddChild("Knob");
        knob.AddComponent<Image>();
        knob.AddComponent<Probe>(log, "knob");
        t.scene().RunStarts();
    }
    // Only stages the touch; the events come when the next frame runs. The input wants y from the
    // bottom, so a top-left y of 168 is passed as 1136 - 168 = 968.
    void Stage(int finger, TouchPhase phase, Vec2 topLeft) {
        t.engine.input().SetTouch(finger, phase, {topLeft.x, 1136 - topLeft.y});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Seen& s : log) out.push_back(s.what);
        return out;
    }
};

struct Step {
    int finger;
    TouchPhase phase;
    Vec2 at;
};

// One row of the table. The name becomes part of the test's name, so gtest accepts only letters,
// digits and underscores in it.
struct Gesture {
    const char* name;
    std::vector<Step> steps;  // one frame each
    // Runs once, after the frame of the first step, to change the scene while the finger is down.
    // It may be empty.
    std::function<void(Scene&)> afterPress;
    std::vector<std::string> events;
};

class GestureTest : public PointerEventsTest, public ::testing::WithParamInterface<Gesture> {};

// Compares the complete list, so an extra event or a wrong order fails as surely as a missing one.
TEST_P(GestureTest, EachTargetReceivesItsEvents) {
    const Gesture& g = GetParam();
    for (size_t i = 0; i < g.steps.size(); ++i) {
        Stage(g.steps[i].finger, g.steps[i].phase, g.steps[i].at);
        t.Frames(1);
        // The press has already been delivered here, so the change affects only how the rest of
        // the gesture is handled.
        if (i == 0 && g.afterPress) g.afterPress(t.scene());
    }
    // Two more frames without new input, so that an event sent late or twice would still land in
    // the list.
    t.Frames(2);
    EXPECT_EQ(Names(), g.events);
}

constexpr TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, E = TouchPhase::Ended, C = TouchPhase::Canceled;
constexpr Vec2 kItem{320, 568}, kKnob{320, 168}, kBack{100, 1000};

// The knob stays alive and in place, but touches no longer hit it. A drag in progress still
// reaches it, whereas a click needs the release to hit it.
void StopBlocking(Scene& s) { s.Find("Canvas/Group")->GetComponent<CanvasGroup>()->blocksRaycasts = false; }

// A move from (320, 568) to (326, 570) is within the slop and still clicks; one of 20 pixels
// starts a drag and rules the click out. The frame that starts a drag sends both begin and drag. A
// release at a new place sends one more drag before up, as in the row that ends on kBack, while a
// release where the finger already was sends none. With a drag running, up comes before end.
INSTANTIATE_TEST_SUITE_P(
    Table, GestureTest,
    ::testing::Values(Gesture{"tap", {{0, B, kItem}, {0, E, kItem}}, {}, {"item:down", "item:up", "item:click"}},
                      Gesture{"moveInsideSlopStillClicks",
                              {{0, B, kItem}, {0, M, {326, 570}}, {0, E, {326, 570}}},
                              {},
                              {"item:down", "item:up", "item:click"}},
                      Gesture{"dragGoesToTheScrollViewAndIsNoClick",
                              {{0, B, kItem}, {0, M, {340, 568}}, {0, M, {360, 568}}, {0, E, {360, 568}}},
                              {},
                              {"item:down", "scroll:begin", "scroll:drag", "scroll:drag", "item:up", "scroll:end"}},
                      // The pointer leaves for the panel behind: the pressed targets keep the gesture.
                      Gesture{"dragEndingOutsideStaysWithThePressedTargets",
                              {{0, B, kItem}, {0, M, {320, 900}}, {0, E, kBack}},
                              {},
                              {"item:down", "scroll:begin", "scroll:drag", "scroll:drag", "item:up", "scroll:end"}},
                      Gesture{"cancelledDrag",
                              {{0, B, kItem}, {0, M, {360, 568}}, {0, C, {360, 568}}},
                              {},
                              {"item:down", "scroll:begin", "scroll:drag", "item:up", "scroll:end"}},
                      Gesture{"labelOutsideTheMaskLeavesItToTheBack",
                              {{0, B, {570, 568}}, {0, E, {570, 568}}},
                              {},
                              {"back:down", "back:up", "back:click"}},
                      Gesture{"groupStopsBlockingMidDrag",
                              {{0, B, kKnob}, {0, M, {320, 200}}, {0, E, {320, 200}}},
                              StopBlocking,
                              {"knob:down", "knob:begin", "knob:drag", "knob:up", "knob:end"}},
                      // The release no longer hits the knob, so it is no click.
                      Gesture{"groupStopsBlockingBeforeTheRelease",
                              {{0, B, kKnob}, {0, E, kKnob}},
                              StopBlocking,
                              {"knob:down", "knob:up"}},
                      Gesture{"targetDestroyedMidGesture",
                              {{0, B, kKnob}, {0, M, {320, 200}}, {0, E, {320, 200}}},
                              [](Scene& s) { s.Find("Canvas/Group/Knob")->Destroy(); },
                              {"knob:down"}},
                      Gesture{"twoFingersAreIndependent",
                              {{0, B, kItem}, {1, B, kKnob}, {0, M, {360, 568}}, {1, E, kKnob}, {0, E, {360, 568}}},
                              {},
                              {"item:down", "knob:down", "scroll:begin", "scroll:drag", "knob:up", "knob:click",
                               "item:up", "scroll:end"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Finger 3 is used rather than 0, so an event that left its finger id at zero would be noticed.
TEST_F(PointerEventsTest, EventsCarryPositionDeltaPressAndFinger) {
    Stage(3, B, kKnob);
    t.Frames(1);
    // The moves are 6, 15 and 20 pixels to the right of the press, the last also 8 up. The first
    // stays inside the slop; the second starts the drag with a delta of 15, not the 9 since the
    // previous frame.
    for (Vec2 p : {Vec2{326, 168}, Vec2{335, 168}, Vec2{340, 160}}) {
        Stage(3, M, p);
        t.Frames(1);
    }
    Stage(3, E, {340, 160});
    t.Frames(1);

    struct Want {
        const char* what;
        Vec2 position, delta;
    };
    // Bottom-left screen coordinates; the move inside the slop sends nothing, so the drag
    // that begins carries the whole way from the press.
    const Want want[] = {{"knob:down", {320, 968}, {0, 0}},  {"knob:begin", {335, 968}, {15, 0}},
                         {"knob:drag", {335, 968}, {15, 0}}, {"knob:drag", {340, 976}, {5, 8}},
                         {"knob:up", {340, 976}, {0, 0}},    {"knob:end", {340, 976}, {0, 0}}};
    // Must stop the test on a mismatch, because the loop below indexes want by the size of the
    // log.
    ASSERT_EQ(log.size(), std::size(want)) << testing::PrintToString(Names());
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].what, want[i].what);
        EXPECT_EQ(log[i].e.position, want[i].position) << want[i].what;
        EXPECT_EQ(log[i].e.delta, want[i].delta) << want[i].what;
        // The press position is the same in each event, however far the finger has moved.
        EXPECT_EQ(log[i].e.pressPosition, (Vec2{320, 968})) << want[i].what;
        EXPECT_EQ(log[i].e.fingerId, 3) << want[i].what;
    }
}

}  // namespace
