/*
 * Checks when components are created, started, updated and destroyed, and how nodes are found,
 * transformed and reparented. A recording component appends its callbacks to a global list, and
 * tests compare that list with the expected order after running frames. The lifecycle fixture
 * builds its tree with waking deferred and then wakes it from the top, so order depends on the
 * tree and not on the moment a component was added. The last test covers labels, whose rebuild
 * callbacks run at the end of a frame and may change the text again.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Widgets.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Shared by the recorders of a test; the fixture clears it in SetUp, since it outlives a single
// test.
std::vector<std::string> g_calls;

// Logs a callback together with the node's name. The hook lets a test act in the middle of the
// update pass, after the entry for that update has been written.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
public:
    void Awake() override { g_calls.push_back("Awake " + node().name()); }
    void Start() override { g_calls.push_back("Start " + node().name()); }
    void Update() override {
        g_calls.push_back("Update " + node().name());
        // The hook is usually empty, and calling an empty std::function throws.
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { g_calls.push_back("OnDestroy " + node().name()); }
    std::function<void(Recorder&)> onUpdate;
};

// Puts the node's name in the message, so the logged line tells which component failed.
class Thrower : public Component {
    ENGINE_COMPONENT(Thrower)
public:
    void Update() override { throw std::runtime_error("boom in " + node().name()); }
};

struct LifecycleTest : ::testing::Test {
    TestEngine t;
    void SetUp() override { g_calls.clear(); }

    // a, a/b, a/b/c, d built as a layout would: everything in place before any Awake.
    void Build(bool dActive = true) {
        Scene& s = t.scene();
        {
            // While this guard lives, added components do not wake. Its block has to end before
            // the subtrees are woken below.
            Scene::DeferAwake defer(s);
            Node& a = s.CreateNode("a");
            a.AddComponent<Recorder>();
            Node& b = a.AddChild("b");
            b.AddComponent<Recorder>();
            b.AddChild("c").AddComponent<Recorder>();
            Node& d = s.CreateNode("d");
            d.AddComponent<Recorder>();
            // Set before waking, so that an inactive d has not had its Awake when a test starts.
            d.SetActive(dActive);
        }
        for (auto& top : s.root().children()) s.AwakeSubtree(*top);
    }
};

TEST_F(LifecycleTest, CreationThenStartThenUpdateInLayoutOrder) {
    Build();
    // Runs the pending starts by hand; the frame after it must not repeat them, which is why the
    // expected list holds one Start per node.
    t.scene().RunStarts();
    t.Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake a", "Awake b", "Awake c", "Awake d", "Start a", "Start b",
                                                 "Start c", "Start d", "Update a", "Update b", "Update c",
                                                 "Update d"}));
}

TEST_F(LifecycleTest, InactiveNodeWakesWhenActivated) {
    Build(/*dActive=*/false);
    t.scene().RunStarts();
    t.Frames(1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Awake d"), 0);
    g_calls.clear();
    t.scene().Find("d")->SetActive(true);
    // Activation wakes the node at once, while its Start waits for the next frame.
    EXPECT_EQ(g_calls, std::vector<std::string>{"Awake d"});
    t.Frames(1);
    // "Start d" comes before "Update a": pending starts run ahead of the whole update pass, not
    // just ahead of the node's own update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake d", "Start d", "Update a", "Update b", "Update c",
                                                 "Update d"}));
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeWakesAtOnceAndStartsNextFrame) {
    Build();
    t.scene().RunStarts();
    g_calls.clear();
    // No guard is active here, so adding the component wakes it inside this call.
    t.scene().Find("a/b")->AddChild("late").AddComponent<Recorder>();
    EXPECT_EQ(g_calls, std::vector<std::string>{"Awake late"});
    t.Frames(1);
    // Index 0 still holds "Awake late", so index 1 is the first thing the frame did.
    EXPECT_EQ(g_calls[1], "Start late");
}

TEST_F(LifecycleTest, ExceptionIsLoggedAndTheFrameGoesOn) {
    Build();
    t.scene().Find("a")->AddComponent<Thrower>();
    t.scene().RunStarts();
    g_calls.clear();
    t.Frames(1);
    // The log gets the exception's own text, and d, the last node in order, is still updated after
    // the throw in a.
    EXPECT_EQ(t.log.errors(), std::vector<std::string>{"boom in a"});
    EXPECT_EQ(g_calls.back(), "Update d");
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    Build();
    t.scene().RunStarts();
    Node* b = t.scene().Find("a/b");
    // Two kinds of handle, one to the node destroyed directly and one to a component on its child,
    // show that destruction reaches down the subtree.
    NodeRef bRef = b->ref();
    Ref<Recorder> cRecorder(t.scene().Find("a/b/c")->GetComponent<Recorder>());
    // The destruction happens while a updates, before b and c have had their turn, so their
    // updates must be skipped in this very frame.
    t.scene().Find("a")->GetComponent<Recorder>()->onUpdate = [b](Recorder& self) {
        b->Destroy();
        // Clears the hook so that a later frame would not touch the freed node. It comes last
        // because it destroys the closure that holds b.
        self.onUpdate = nullptr;
    };
    g_calls.clear();
    t.Frames(1);
    // b and c are gone for the rest of the frame, freed at its end with their OnDestroy.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Update a", "Update d", "OnDestroy b", "OnDestroy c"}));
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(cRecorder);
    EXPECT_EQ(t.scene().Find("a/b"), nullptr);
    EXPECT_EQ(t.scene().Find("a")->childCount(), 0u);
}

TEST_F(LifecycleTest, ComponentCanRemoveItself) {
    Build();
    t.scene().RunStarts();
    Node* d = t.scene().Find("d");
    d->GetComponent<Recorder>()->onUpdate = [](Recorder& self) { self.Destroy(); };
    t.Frames(1);
    // The component is gone after the frame, but its node stays usable with an empty component
    // list.
    EXPECT_EQ(d->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(d->components().empty());
    g_calls.clear();
    t.Frames(1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Update d"), 0);
}

TEST_F(LifecycleTest, ShutdownRunsEveryOnDestroy) {
    Build();
    t.scene().RunStarts();
    g_calls.clear();
    t.engine.Shutdown();
    // Parents come before their children and top-level nodes go in creation order, the same order
    // as for waking.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"OnDestroy a", "OnDestroy b", "OnDestroy c", "OnDestroy d"}));
    EXPECT_TRUE(t.scene().root().children().empty());
}

TEST(NodeTest, FindTakesNamesLiterallyAndFindByNameSkipsInactive) {
    TestEngine t;
    Node& canvas = t.scene().CreateNode("Canvas");
    Node& view = canvas.AddChild("Stage Scroll View");
    view.AddChild("Viewport").AddChild("Content");
    Node& hidden = canvas.AddChild("Audio");
    // This inactive node precedes the other "Audio" in the tree, so FindByName has to skip it to
    // reach the one below Holder.
    hidden.SetActive(false);
    canvas.AddChild("Holder").AddChild("Audio");
    EXPECT_EQ(t.scene().Find("Canvas/Stage Scroll View/Viewport/Content")->name(), "Content");
    EXPECT_EQ(t.scene().Find("Canvas/Stage Scroll View/Viewport/Nope"), nullptr);
    // A slash at the end adds no further name, so this still finds Canvas. Spaces are ordinary
    // characters in a name.
    EXPECT_EQ(t.scene().Find("Canvas/"), &canvas);
    EXPECT_EQ(t.scene().FindByName("Audio")->parent()->name(), "Holder");
    EXPECT_EQ(t.scene().Find("Canvas/Holder/Audio")->Path(), "Canvas/Holder/Audio");
}

TEST(NodeTest, ScreenWorldAndLocalPointsGoThroughEveryTransform) {
    TestEngine t;
    Node& canvas = t.scene().CreateNode("Canvas");
    canvas.rect().scaleX = canvas.rect().scaleY = 0.5f;
    Node& child = canvas.AddChild("Child");
    child.rect().x = 100;
    child.rect().y = -40;
    child.rect().rotation = 90;
    child.rect().scaleX = child.rect().scaleY = 2;

    // Step by step: (10, 0) scaled by 2 is (20, 0), turned by 90 degrees (0, 20), moved by (100,
    // -40) to (100, -20), and halved by the canvas to (50, -10).
    Vec2 world = child.LocalToWorld({10, 0});  // rotated onto +y, scaled by 2 then 0.5
    EXPECT_NEAR(world.x, 50, 1e-4);
    EXPECT_NEAR(world.y, -10, 1e-4);
    Vec2 back = child.WorldToLocal(world);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    Camera cam = t.engine.camera();
    Vec2 screen = cam.WorldToScreen(world);
    // World zero is the centre of the screen, at (320, 568), so x is 320 + 50 and y is 568 - 10.
    EXPECT_NEAR(screen.x, 370, 1e-4);
    EXPECT_NEAR(screen.y, 558, 1e-4);
    EXPECT_NEAR(cam.ScreenToWorld(screen).x, world.x, 1e-4);
}

TEST(NodeTest, ReparentKeepsWorldPositionOrLocalLayout) {
    TestEngine t;
    Node& a = t.scene().CreateNode("a");
    a.rect().x = 100;
    Node& b = t.scene().CreateNode("b");
    b.rect().x = -50;
    b.rect().scaleX = b.rect().scaleY = 2;
    Node& n = a.AddChild("n");
    n.rect().x = 10;

    n.SetParent(b, /*worldPositionStays=*/true);
    EXPECT_EQ(n.parent(), &b);
    EXPECT_NEAR(n.worldPosition().x, 110, 1e-4);
    // The node was at 100 + 10 = 110 in the world. Below b that is (110 + 50) / 2 = 80, and its
    // scale becomes 1 / 2 so that its size stays the same too.
    EXPECT_NEAR(n.rect().x, 80, 1e-4);
    EXPECT_NEAR(n.rect().scaleX, 0.5f, 1e-5);

    n.SetParent(a, /*worldPositionStays=*/false);
    EXPECT_NEAR(n.rect().x, 80, 1e-4);
    // The local 80 is kept this time, so the position in the world moves to 100 + 80.
    EXPECT_NEAR(n.worldPosition().x, 180, 1e-4);
}

TEST(TextTest, ChangedLabelsRebuildAtTheEndOfTheFrameUntilTheirCallbacksSettle) {
    TestEngine t;
    Text& text = t.scene().CreateNode("label").AddComponent<Text>();
    int calls = 0;
    text.AddRebuildCallback([&] {
        ++calls;
        std::string s = text.text();
        // Replaces one space per call, so a text with several spaces needs several rebuilds within
        // the same frame.
        if (auto p = s.find(' '); p != std::string::npos) text.SetText(s.replace(p, 1, "_"));
    });
    text.SetText("a b c");
    EXPECT_EQ(calls, 0);
    t.Frames(1);
    EXPECT_EQ(text.text(), "a_b_c");
    // Two calls replace the two spaces, and a third runs for the last change and finds nothing to
    // do.
    EXPECT_EQ(calls, 3);
    t.Frames(1);
    EXPECT_EQ(calls, 3);  // nothing changed, nothing rebuilt

    // This one changes the text whenever it runs, so it cannot settle. The engine has to give up
    // and log a single line, or the frame would not end.
    text.AddRebuildCallback([&] { text.SetText(text.text() + "!"); });
    text.SetText("x");
    t.Frames(1);
    EXPECT_EQ(t.log.errors(), std::vector<std::string>{"label texts keep changing in their rebuild callbacks"});
}

}  // namespace
