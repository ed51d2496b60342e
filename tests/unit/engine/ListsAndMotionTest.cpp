/*
 * Drives a scrolling list with simulated touches and wheel turns, and reloads a scene while one
 * node is kept. The list tests share a ready-made view whose input takes effect when a frame runs,
 * so they run frames between an input and its check. The reload tests launch a layout written to a
 * temporary directory and compare the tree before and after the frame in which the reload happens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/LayoutGroup.h"
#include "engine/ScrollView.h"
#include "engine/Widgets.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// ---- scroll views ----

struct ListScene {
    TestEngine t;
    Node* view;
    Node* content;
    ScrollView* scroll;
    int clicks = 0;

    // A 200-high window at the screen's centre over a column of six 100-high rows.
    ListScene() {
        view = &t.scene().CreateNode("View");
        view->rect().w = 300;
        view->rect().h = 200;
        view->AddComponent<Image>().color = {1, 1, 1, 0};
        Node& viewport = view->AddChild("Viewport");
        viewport.rect().w = 300;
        viewport.rect().h = 200;
        content = &viewport.AddChild("Content");
        // The height is left out on purpose of the layout group, which is expected to set it from
        // the rows: 6 * 100 = 600.
        content->rect().w = 300;
        content->AddComponent<VerticalLayoutGroup>();
        for (int i = 0; i < 6; ++i) {
            Node& row = content->AddChild("Row" + std::to_string(i));
            row.rect().w = 300;
            row.rect().h = 100;
            row.AddComponent<Image>();
            // The listener keeps a pointer to this object, so a ListScene must stay where it was
            // built.
            row.AddComponent<Button>().AddListener([this] { ++clicks; });
        }
        scroll = &view->AddComponent<ScrollView>();
        scroll->viewport = NodeRef(&viewport);
        scroll->content = NodeRef(content);
        // Lets the layout group place the rows and the scroll view measure them before a test
        // reads sizes.
        t.Frames(1);
    }
    // Screen points with the origin at the bottom left.
    Vec2 Centre() const { return {320, 568}; }
    // One frame per phase, so the engine sees press, move and release separately. A positive
    // distance moves the finger up and increases the offset.
    void Drag(float dy) {
        Vec2 p = Centre();
        t.engine.input().SetTouch(0, TouchPhase::Began, p);
        t.Frames(1);
        t.engine.input().SetTouch(0, TouchPhase::Moved, {p.x, p.y + dy});
        t.Frames(1);
        t.engine.input().SetTouch(0, TouchPhase::Ended, {p.x, p.y + dy});
        t.Frames(1);
    }
};

TEST(ScrollView, DragsAndWheelTurnsMoveTheContentWithinItsEdges) {
    ListScene s;
    EXPECT_EQ(s.content->rect().h, 600);
    // The content's height less the window's: 600 - 200.
    EXPECT_EQ(s.scroll->maxOffset(), 400);
    EXPECT_EQ(s.scroll->offset(), 0);
    // Positions count from the parent's centre with y upwards: the top edge is at 300, and half a
    // row lower is 250.
    EXPECT_EQ(s.content->child(0)->rect().y, 250);  // the first row at the top
    s.Drag(150);
    EXPECT_EQ(s.scroll->offset(), 150);
    EXPECT_EQ(s.clicks, 0);  // a drag is no click
    s.Drag(1000);
    // 150 + 1000 would be far past the end, so the offset stops at the maximum.
    EXPECT_EQ(s.scroll->offset(), 400);
    s.t.engine.input().Scroll(s.Centre(), 1);  // up: towards the top
    s.t.Frames(1);
    EXPECT_EQ(s.scroll->offset(), 400 - s.scroll->wheelStep);
    s.t.engine.input().Scroll(s.Centre(), 10);
    s.t.Frames(1);
    EXPECT_EQ(s.scroll->offset(), 0);
    s.t.engine.input().Scroll({20, 20}, -1);  // not over the view
    s.t.Frames(1);
    EXPECT_EQ(s.scroll->offset(), 0);
}

TEST(ScrollView, RowsOutsideTheWindowAreNotHitAndAShortListDoesNotMove) {
    ListScene s;
    // Row 3 lies below the window: a tap where it would be reaches nothing of the list.
    s.t.Tap(320, 568 + 200);
    EXPECT_EQ(s.clicks, 0);
    s.t.Tap(320, 568 - 50);  // row 0, inside the window
    EXPECT_EQ(s.clicks, 1);
    // Goes from the last row down, so removing a row cannot shift the index of the next one. Two
    // rows remain, 200 high like the window, which leaves nothing to scroll.
    for (int i = 5; i >= 2; --i) s.content->child(static_cast<size_t>(i))->Destroy();
    s.t.Frames(1);
    EXPECT_EQ(s.scroll->maxOffset(), 0);
    s.Drag(150);
    EXPECT_EQ(s.scroll->offset(), 0);
}

// ---- scene reloads ----

class SceneReload : public ::testing::Test {
protected:
    // Declared before the engine so that the directory outlives it.
    testing_support::TempDir tmp_;
    // Held by pointer because the engine is built in SetUp, once the layout file and the options
    // exist.
    std::unique_ptr<TestEngine> t_;

    void SetUp() override {
        std::filesystem::create_directories(tmp_.path() / "Layout");
        std::ofstream(tmp_.path() / "Layout" / "S.layout.json")
            << R"({"nodes": [{"name": "Canvas", "children": [{"name": "Label", "components": [{"class": "Text"}]}]},
                             {"name": "Other"}]})";
        EngineOptions o;
        o.assets = tmp_.path();
        t_ = std::make_unique<TestEngine>(o);
        // A failure here also skips the test body, which could not work without the scene.
        ASSERT_TRUE(t_->engine.Launch("Layout/S"));
    }
};

TEST_F(SceneReload, KeptNodesStayOnTopAndEverythingElseIsBuiltAnew) {
    Scene& scene = t_->scene();
    Node* label = scene.Find("Canvas/Label");
    // Compared by address before the reload and not used afterwards, because the reload frees this
    // node.
    Node* other = scene.Find("Other");
    scene.KeepAcrossLoads(*label);  // moves to the top level
    EXPECT_EQ(label->parent(), &scene.root());
    NodeRef oldCanvas = scene.Find("Canvas")->ref();
    t_->engine.ReloadScene();
    EXPECT_TRUE(t_->engine.reloadPending());
    EXPECT_EQ(scene.Find("Other"), other);  // nothing changes before the frame ends
    t_->Frames(1);
    EXPECT_FALSE(oldCanvas);
    EXPECT_EQ(scene.Find("Label"), label);
    std::vector<std::string> tops;
    for (const auto& n : scene.root().children()) tops.push_back(n->name());
    // The rebuilt nodes come first, in layout order, and the kept node follows them.
    EXPECT_EQ(tops, (std::vector<std::string>{"Canvas", "Other", "Label"}));
    EXPECT_NE(scene.Find("Canvas/Label"), nullptr);  // the layout's own copy
}

}  // namespace
