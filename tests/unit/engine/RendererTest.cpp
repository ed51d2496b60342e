#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/Renderer.h"
#include "engine/Visibility.h"
#include "engine/Widgets.h"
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

// Keeps what each picture and label was drawn with, by the text or the quad's centre.
class ColourRecorder : public Renderer {
public:
    struct Drawn {
        Color color;
        float alpha;
    };
    std::map<std::string, Drawn> drawn;

    void BeginFrame() override { drawn.clear(); }
    void DrawPicture(const PictureDraw& d) override {
        Vec2 c = (d.quad[0] + d.quad[2]) * 0.5f;
        drawn[std::to_string(int(c.x)) + "," + std::to_string(int(c.y))] = {d.color, d.alpha};
    }
    void DrawLabel(const LabelDraw& d) override { drawn[std::string(d.text)] = {d.color, d.alpha}; }
    void PushClip(const Quad&) override {}
    void PopClip() override {}
    void EndFrame() override {}
};

float Brightness(const Color& c) { return c.r + c.g + c.b; }

// A 200 x 100 button with a picture at the centre of a 640 x 1136 canvas.
Node& ButtonOnCanvas(TestEngine& t) {
    Node& canvas = t.scene().CreateNode("Canvas");
    canvas.rect().w = 640;
    canvas.rect().h = 1136;
    Node& button = canvas.AddChild("Button");
    button.rect().w = 200;
    button.rect().h = 100;
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    return button;
}

// A held button looks pressed only while a lift would click it; a disabled one is faded,
// with its label, while its mark stays plain.
TEST(ButtonLook, PressedWhileHeldOverItAndFadedWhenDisabled) {
    TestEngine t;
    Node& button = ButtonOnCanvas(t);
    Node& canvas = *button.parent();
    button.AddChild("Label").AddComponent<Text>().SetText("go");
    Node& mark = button.AddChild("Mark");  // a lock mark at its right end
    mark.rect().x = 80;
    mark.rect().w = mark.rect().h = 20;
    mark.AddComponent<Image>().raycastTarget = false;
    Node& other = canvas.AddChild("Other");  // a picture above it, off to the side
    other.rect().x = 250;
    other.rect().w = other.rect().h = 100;
    other.AddComponent<Image>();
    t.scene().RunStarts();
    t.Frames(1);

    ColourRecorder r;
    auto look = [&] {
        r.BeginFrame();
        DrawScene(t.scene(), r);
        return r.drawn.at("0,0");
    };
    const Color rest = look().color;
    EXPECT_EQ(rest, (Color{1, 1, 1, 1}));
    auto finger = [&](TouchPhase phase, float x, float y) {
        t.engine.input().SetTouch(0, phase, {x, 1136 - y});
        t.Frames(1);
    };

    struct Step {
        const char* what;
        TouchPhase phase;
        Vec2 at;  // top-left screen point
        bool pressed;
    };
    const Step steps[] = {
        {"down on it", TouchPhase::Began, {320, 568}, true},
        {"held still", TouchPhase::Stationary, {320, 568}, true},
        {"moved a little", TouchPhase::Moved, {326, 570}, true},
        {"dragged off onto the other picture", TouchPhase::Moved, {570, 568}, false},
        {"back over it, a drag by now", TouchPhase::Moved, {320, 568}, false},
        {"lifted", TouchPhase::Ended, {320, 568}, false},
        {"down again", TouchPhase::Began, {300, 560}, true},
        {"lifted over it", TouchPhase::Ended, {300, 560}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        finger(s.phase, s.at.x, s.at.y);
        const Color c = look().color;
        if (s.pressed)
            EXPECT_LT(Brightness(c), Brightness(rest) - 0.3f);
        else
            EXPECT_EQ(c, rest);
        EXPECT_EQ(c.a, 1);
        EXPECT_EQ(r.drawn.at("go").alpha, 1) << "the label of an enabled button is not faded";
    }

    button.GetComponent<Button>()->interactable = false;
    const ColourRecorder::Drawn disabled = look();
    EXPECT_LT(Brightness(disabled.color) * disabled.color.a, Brightness(rest) * 0.7f);
    EXPECT_LT(r.drawn.at("go").alpha, 0.7f) << "its label fades with it";
    EXPECT_EQ(r.drawn.at("80,0").alpha, 1) << "its mark does not";
    EXPECT_EQ(r.drawn.at("80,0").color, rest);
    EXPECT_EQ(r.drawn.at("250,0").alpha, 1) << "what lies beside it does not";

    // Held, a disabled button stays disabled-looking.
    finger(TouchPhase::Began, 320, 568);
    EXPECT_EQ(look().color, disabled.color);
    finger(TouchPhase::Ended, 320, 568);

    // A canvas group that turns interaction off disables the buttons below it too.
    button.GetComponent<Button>()->interactable = true;
    canvas.AddComponent<CanvasGroup>().interactable = false;
    EXPECT_EQ(look().color, disabled.color);
}

// A button under the mouse shows it, lighter than held, while no finger is down; what comes
// to lie over it, or the mouse leaving, takes the look away.
TEST(ButtonLook, HighlightedUnderTheMouseWhileNoFingerIsDown) {
    TestEngine t;
    Node& button = ButtonOnCanvas(t);
    Node& canvas = *button.parent();
    Button& look = *button.GetComponent<Button>();
    Node& cover = canvas.AddChild("Cover");  // a screen that opens over it later
    cover.rect().w = 640;
    cover.rect().h = 1136;
    cover.AddComponent<Image>();
    cover.SetActive(false);
    t.scene().RunStarts();
    t.Frames(1);
    EventSystem& events = t.engine.events();
    auto at = [](float x, float y) { return std::optional<Vec2>(Vec2{x, 1136 - y}); };

    EXPECT_EQ(look.StateColor(), look.normalColor);
    EXPECT_TRUE(events.SetPointer(at(320, 568))) << "a new target under the mouse";
    EXPECT_EQ(look.StateColor(), look.highlightedColor);
    EXPECT_LT(Brightness(look.highlightedColor), Brightness(look.normalColor));
    EXPECT_GT(Brightness(look.highlightedColor), Brightness(look.pressedColor));
    EXPECT_FALSE(events.SetPointer(at(380, 590))) << "the same button: nothing to draw again";
    EXPECT_EQ(look.StateColor(), look.highlightedColor);

    // Pressed while held, highlighted again once lifted over it.
    t.engine.input().SetTouch(0, TouchPhase::Began, {320, 568});
    t.Frames(1);
    EXPECT_EQ(look.StateColor(), look.pressedColor);
    t.engine.input().SetTouch(0, TouchPhase::Ended, {320, 568});
    t.Frames(1);
    EXPECT_EQ(look.StateColor(), look.highlightedColor);

    const struct {
        const char* what;
        std::function<void()> change;
        Color expected;
    } cases[] = {
        {"off it", [&] { EXPECT_TRUE(events.SetPointer(at(40, 40))); }, look.normalColor},
        {"out of the window", [&] { EXPECT_TRUE(events.SetPointer(std::nullopt)); }, look.normalColor},
        {"a screen opened over it, the mouse still",
         [&] {
             cover.SetActive(true);
             t.Frames(1);
         },
         look.normalColor},
        {"disabled", [&] { look.interactable = false; }, look.disabledColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.SetPointer(at(320, 568));
        ASSERT_EQ(look.StateColor(), look.highlightedColor);
        c.change();
        EXPECT_EQ(look.StateColor(), c.expected);
        cover.SetActive(false);
        look.interactable = true;
        t.Frames(1);
    }
}
