#include <gtest/gtest.h>

#include "engine/Visibility.h"
#include "engine/Widgets.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Canvas (group alpha 0.5)
//   Panel (mask 200x200, rotated 45 degrees)
//     Faded (group alpha 0, still blocking) / Deep
//     Through (group lets ray casts through, not interactable) / Item
//   Off (inactive) / Under
//   Spare (a disabled group that would hide everything)
//   Doomed (marked for destruction)
struct VisibilityTest : ::testing::Test {
    TestEngine t;
    Node* canvas = &t.scene().CreateNode("Canvas");

    VisibilityTest() {
        canvas->AddComponent<CanvasGroup>().alpha = 0.5f;
        Node& panel = canvas->AddChild("Panel");
        panel.rect().w = panel.rect().h = 200;
        panel.rect().rotation = 45;
        panel.AddComponent<Mask>();
        panel.AddChild("Faded").AddComponent<CanvasGroup>().alpha = 0;
        panel.Find("Faded")->AddChild("Deep");
        auto& through = panel.AddChild("Through").AddComponent<CanvasGroup>();
        through.blocksRaycasts = false;
        through.interactable = false;
        panel.Find("Through")->AddChild("Item");
        canvas->AddChild("Off").AddChild("Under");
        canvas->Find("Off")->SetActive(false);
        auto& spare = canvas->AddChild("Spare").AddComponent<CanvasGroup>();
        spare.alpha = 0;
        spare.interactable = false;
        spare.SetEnabled(false);
        canvas->AddChild("Doomed").Destroy();
    }
};

TEST_F(VisibilityTest, OneWalkGivesDrawOrderAndWhatGroupsAndMasksMakeOfEachNode) {
    struct Row {
        const char* path;
        Inherited inherited;
        bool clipped;
    };
    const Row rows[] = {
        {"Canvas", {0.5f, true, true, true}, false},
        {"Canvas/Panel", {0.5f, true, true, true}, false},
        {"Canvas/Panel/Faded", {0, false, true, true}, true},
        {"Canvas/Panel/Faded/Deep", {0, false, true, true}, true},
        {"Canvas/Panel/Through", {0.5f, true, false, false}, true},
        {"Canvas/Panel/Through/Item", {0.5f, true, false, false}, true},
        {"Canvas/Spare", {0.5f, true, true, true}, false},
    };
    SceneView view(t.scene());
    ASSERT_EQ(view.nodes().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const NodeView& v = view.nodes()[i];
        ASSERT_EQ(v.node, t.scene().Find(r.path)) << "draw order at " << i << ": " << r.path;
        EXPECT_EQ(v.inherited, r.inherited) << r.path;
        EXPECT_EQ(v.clip >= 0, r.clipped) << r.path;
        EXPECT_EQ(view.Find(*v.node), &v) << r.path;
        // The single-node answer follows the same rule as the walk.
        EXPECT_EQ(SceneView::Of(*v.node), v.inherited) << r.path;
    }
    for (const char* gone : {"Canvas/Off", "Canvas/Off/Under"}) {
        const Node& n = *t.scene().Find(gone);
        EXPECT_EQ(view.Find(n), nullptr) << gone;
        EXPECT_FALSE(IsVisible(n)) << gone;
    }
}

TEST_F(VisibilityTest, MasksClipAlongTheirOwnRotatedRect) {
    SceneView view(t.scene());
    const NodeView& item = *view.Find(*t.scene().Find("Canvas/Panel/Through/Item"));
    EXPECT_TRUE(view.InsideClips(item, {0, 140}));   // inside the diamond, outside the 200x200 square
    EXPECT_FALSE(view.InsideClips(item, {90, 90}));  // inside the square, outside the diamond
    EXPECT_TRUE(view.InsideClips(*view.Find(*canvas), {90, 90}));
}

}  // namespace
