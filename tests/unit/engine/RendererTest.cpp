#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Visibility.h"
#include "frontend/headless/NullRenderer.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Writes each call as a line; a picture is named by the centre of its quad.
class RecordingRenderer : public Renderer {
public:
    std::vector<std::string> calls;

    void BeginFrame() override { calls.push_back("begin"); }
    void DrawPicture(const PictureDraw& d) override {
        std::ostringstream s;
        Vec2 c = (d.quad[0] + d.quad[2]) * 0.5f;
        s << "picture " << c.x << "," << c.y;
        if (d.fill != 1) s << " fill " << d.fill;
        if (d.alpha != 1) s << " alpha " << d.alpha;
        calls.push_back(s.str());
    }
    void DrawLabel(const LabelDraw& d) override {
        std::ostringstream s;
        s << "label " << d.text << " size " << d.fontSize;
        if (d.alpha != 1) s << " alpha " << d.alpha;
        calls.push_back(s.str());
    }
    void PushClip(const Quad& q) override {
        std::ostringstream s;
        s << "push " << q[0].x << "," << q[0].y << " " << q[2].x << "," << q[2].y;
        calls.push_back(s.str());
    }
    void PopClip() override { calls.push_back("pop"); }
    void EndFrame() override { calls.push_back("end"); }
};

// Canvas (picture)
//   Window: a 200x200 mask at (0, 100) with a picture
//     Photo: filled to a quarter, at (10, 100)
//     Caption: "hi"
//     Inner: a 50x50 mask at (0, 50) / Dot: picture
//     Hidden (inactive), Gone (destroyed), Disabled (its image turned off): pictures not drawn
//   Faded: a group at alpha 0, with a picture and a label below it
//   Half: a group at alpha 0.5 / Note: "half"
struct RendererTest : ::testing::Test {
    TestEngine t;

    RendererTest() {
        Node& canvas = t.scene().CreateNode("Canvas");
        canvas.AddComponent<Image>();
        Node& window = canvas.AddChild("Window");
        window.rect().y = 100;
        window.rect().w = window.rect().h = 200;
        window.AddComponent<Mask>();
        window.AddComponent<Image>();
        Node& photo = window.AddChild("Photo");
        photo.rect().x = 10;
        auto& fill = photo.AddComponent<Image>();
        fill.type = Image::Type::Filled;
        fill.fillAmount = 0.25f;
        auto& caption = window.AddChild("Caption").AddComponent<Text>();
        caption.SetText("hi");
        caption.fontSize = 20;
        window.AddChild("Caption2").AddComponent<Text>();  // empty: nothing to draw
        Node& inner = window.AddChild("Inner");
        inner.rect().y = -50;
        inner.rect().w = inner.rect().h = 50;
        inner.AddComponent<Mask>();
        inner.AddChild("Dot").AddComponent<Image>();
        for (const char* name : {"Hidden", "Gone", "Disabled"}) window.AddChild(name).AddComponent<Image>();
        window.Find("Hidden")->SetActive(false);
        window.Find("Gone")->Destroy();
        window.Find("Disabled")->GetComponent<Image>()->SetEnabled(false);
        Node& faded = canvas.AddChild("Faded");
        faded.AddComponent<CanvasGroup>().alpha = 0;
        faded.AddComponent<Image>();
        faded.AddChild("Ghost").AddComponent<Text>().SetText("ghost");
        Node& half = canvas.AddChild("Half");
        half.AddComponent<CanvasGroup>().alpha = 0.5f;
        half.AddChild("Note").AddComponent<Text>().SetText("half");
    }
};

TEST_F(RendererTest, DrawsVisibleGraphicsInOrderWithMaskClipsAroundTheirSubtrees) {
    RecordingRenderer r;
    DrawScene(t.scene(), r);
    EXPECT_EQ(r.calls, (std::vector<std::string>{
                           "picture 0,0",
                           "picture 0,100",
                           "push -100,0 100,200",
                           "picture 10,100 fill 0.25",
                           "label hi size 20",
                           "push -25,25 25,75",
                           "picture 0,50",
                           "pop",
                           "pop",
                           "label half size 28 alpha 0.5",
                       }));
}

TEST_F(RendererTest, NullRendererTakesAFrameOfTheSameCalls) {
    velmora::headless::NullRenderer r;
    r.BeginFrame();
    DrawScene(SceneView(t.scene()), r);
    r.EndFrame();
    EXPECT_EQ(r.counts().frames, 1);
    EXPECT_EQ(r.counts().pictures, 4);
    EXPECT_EQ(r.counts().labels, 2);
    EXPECT_EQ(r.counts().clips, 2);
    EXPECT_EQ(r.clipDepth(), 0);
}

}  // namespace

namespace {

// The font grows with its node: a label scaled 2 under a parent scaled 1.5 is drawn 3 times
// its size, whatever the rotation, while its rect stays its layout size in the node's frame.
TEST(RendererScale, ALabelCarriesItsNodesScaleInTheWorld) {
    TestEngine t;
    Node& parent = t.scene().CreateNode("Parent");
    parent.rect().scaleX = parent.rect().scaleY = 1.5f;
    parent.rect().rotation = 30;
    Node& child = parent.AddChild("Label");
    child.rect().scaleX = child.rect().scaleY = 2;
    child.AddComponent<Text>().SetText("big");
    Node& plain = t.scene().CreateNode("Plain");
    plain.AddComponent<Text>().SetText("plain");

    struct Scales : RecordingRenderer {
        std::vector<float> scales;
        void DrawLabel(const LabelDraw& d) override { scales.push_back(d.scale); }
    } r;
    DrawScene(SceneView(t.scene()), r);
    ASSERT_EQ(r.scales.size(), 2u);
    EXPECT_NEAR(r.scales[0], 3, 1e-4);
    EXPECT_NEAR(r.scales[1], 1, 1e-4);
}

}  // namespace
