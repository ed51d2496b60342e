/*
 * Checks how JSON layouts become a live node tree, how mistakes in them are reported, and how
 * single JSON values turn into typed fields. The LayoutTest fixture builds an engine over a
 * temporary asset folder, with a log that collects errors, and registers Probe as a component that
 * layouts may name. Tests load a template or scene, look nodes up by path, then compare fields,
 * creation steps and error lines. LayoutFieldValueTest adds a small tree and resolves node paths
 * itself, so conversions run without a layout.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "engine/Widgets.h"
#include "frontend/headless/HeadlessPlatform.h"
#include "support/TempDir.h"

// Of its own: the engine's other tests have a Probe component too.
namespace layout_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Creation steps of every Probe, as "<node>:<its label's text at that moment>".
std::vector<std::string> g_awakened;

// Stands for a game component: a plain field, a reference to another component and a method a
// button can call. Awake records "-" when the label is not bound yet, so a creation step that runs
// too early shows up in the list.
class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
public:
    int count = 0;
    engine::Ref<engine::Text> label;
    int hits = 0;

    void Hit() { ++hits; }
    void Awake() override { g_awakened.push_back(node().name() + ":" + (label ? label->text() : "-")); }

    static void Describe(engine::Bindings& b) {
        b.Field("count", &Probe::count);
        b.Field("label", &Probe::label);
        b.Method("Hit", &Probe::Hit);
    }
};

class LayoutTest : public ::testing::Test {
protected:
    // Probe must be registered before a layout names it, or the loader reports an unknown
    // component class. The list of creation steps is a global that outlives a test, so it is
    // emptied here.
    LayoutTest() : assets_(tmp_.path()), engine_(Options(assets_), log_, platform_) {
        engine_.components().Register<Probe>();
        g_awakened.clear();
    }
    static engine::EngineOptions Options(const fs::path& assets) {
        engine::EngineOptions o;
        o.assets = assets;
        return o;
    }
    // The stream is a temporary, so it is closed when the statement ends, before the engine opens
    // the file.
    void WriteAsset(const std::string& relative, const std::string& text) {
        fs::create_directories((assets_ / relative).parent_path());
        std::ofstream(assets_ / relative) << text;
    }

    // Instantiates the template below a top-level node "Holder".
    engine::Node* Load(const char* layout) {
        holder_ = &engine_.scene().CreateNode("Holder");
        return engine_.layouts().InstantiateJson(json::parse(layout), *holder_, "Prefab/Test");
    }
    // Throws instead of returning null, so a wrong path ends the test with that path in the
    // message.
    engine::Node& At(const std::string& path) {
        engine::Node* n = engine_.scene().Find(path);
        if (!n) throw std::runtime_error("no node " + path);
        return *n;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = At(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    const std::vector<std::string>& errors() const { return log_.errors(); }

    // Members are built in this order and destroyed in reverse. The engine is given the folder's
    // path, the log and the platform, so it has to stay below them.
    testing_support::TempDir tmp_;
    fs::path assets_;
    engine::Log log_{engine::Log::SilentSink()};
    velmora::headless::HeadlessPlatform platform_{"en", {640, 1136}};
    engine::Engine engine_;
    engine::Node* holder_ = nullptr;
};

// With scale 2 and scaleY 3 the single-axis key wins over the common one. Keys left out keep their
// defaults, such as z 0.
TEST_F(LayoutTest, TemplateBuildsTreeAndSetsWidgetAndComponentFields) {
    WriteAsset("Texture/icon.png", "");
    engine::Node* root = Load(R"({"root": {
        "name": "Panel",
        "rect": {"x": 10, "y": -20.5, "w": 300, "h": 200, "scale": 2, "scaleY": 3, "rotation": 45},
        "components": [{"class": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
        "children": [
            {"name": "Title", "components": [
                {"class": "Text", "text": "Hello", "fontSize": 40, "color": [1, 0, 0], "alignment": "UpperLeft"}]},
            {"name": "Icon", "active": false, "components": [
                {"class": "Image", "sprite": "Texture/icon", "fill": 0.25, "fillType": "Filled",
                 "color": [0, 0.5, 1, 0.75], "raycastTarget": false}]},
            {"name": "Logic", "components": [{"class": "Probe", "enabled": false, "count": 7, "label": "Title"}]}
        ]}})");

    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, &At("Holder/Panel"));
    EXPECT_EQ(root->parent(), holder_);
    const engine::RectTransform& r = root->rect();
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, -20.5f);
    EXPECT_EQ(r.z, 0);
    EXPECT_EQ(r.w, 300);
    EXPECT_EQ(r.h, 200);
    EXPECT_EQ(r.scaleX, 2);
    EXPECT_EQ(r.scaleY, 3);
    EXPECT_EQ(r.rotation, 45);
    ASSERT_EQ(root->childCount(), 3u);
    EXPECT_EQ(root->child(0)->name(), "Title");
    EXPECT_EQ(root->child(1)->name(), "Icon");
    EXPECT_EQ(root->child(2)->name(), "Logic");
    EXPECT_EQ(At("Holder/Panel/Title").rect().w, 100);  // defaults

    auto& group = Get<engine::CanvasGroup>("Holder/Panel");
    EXPECT_EQ(group.alpha, 0.5f);
    EXPECT_FALSE(group.blocksRaycasts);

    auto& title = Get<engine::Text>("Holder/Panel/Title");
    EXPECT_EQ(title.text(), "Hello");
    EXPECT_EQ(title.fontSize, 40);
    EXPECT_EQ(title.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(title.alignment, engine::Text::Align::UpperLeft);

    EXPECT_FALSE(At("Holder/Panel/Icon").activeSelf());
    auto& icon = Get<engine::Image>("Holder/Panel/Icon");
    EXPECT_EQ(icon.sprite(), std::optional<std::string>("Texture/icon"));
    EXPECT_EQ(icon.fillAmount, 0.25f);
    EXPECT_EQ(icon.type, engine::Image::Type::Filled);
    EXPECT_EQ(icon.color, (engine::Color{0, 0.5f, 1, 0.75f}));
    EXPECT_FALSE(icon.raycastTarget);

    // The probe sits on Logic, yet its label is written "Title": paths in a template start at the
    // template's root node. A component loaded as disabled still gets its creation step.
    auto& probe = Get<Probe>("Holder/Panel/Logic");
    EXPECT_FALSE(probe.enabled());
    EXPECT_EQ(probe.count, 7);
    EXPECT_EQ(probe.label.get(), &title);
    EXPECT_TRUE(probe.awoken());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// 1e39 fits a JSON double but lies above the largest float, about 3.4e38. A refused number leaves
// the default standing (x 0, w 100, scaleX 1), while y and scaleY beside it are still taken.
TEST_F(LayoutTest, RectValuesOutsideTheFloatRangeAreRefused) {
    engine::Node* root = Load(R"({"root": {"name": "Root",
        "rect": {"x": 1e39, "y": 5, "w": -1e300, "scale": 1e39, "scaleY": 2}}})");
    ASSERT_NE(root, nullptr);
    const engine::RectTransform& r = root->rect();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.w, 100);
    EXPECT_EQ(r.scaleX, 1);
    EXPECT_EQ(r.scaleY, 2);
    // The order scale, x, w is neither that of the text nor the alphabetical one of the JSON
    // object, so it follows the order in which the loader reads the keys.
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "Prefab/Test: rect.scale 1e+39 is outside the 32-bit float range at Holder/Root",
                            "Prefab/Test: rect.x 1e+39 is outside the 32-bit float range at Holder/Root",
                            "Prefab/Test: rect.w -1e+300 is outside the 32-bit float range at Holder/Root",
                        }));
}

TEST_F(LayoutTest, LayoutNestedTooDeepIsRefusedWhole) {
    // Valid JSON, but 200000 nested lists are enough to overflow the stack of a recursive reader.
    // The refusal has to come before anything is built, so not even Canvas may exist.
    std::string deep = R"({"nodes": [{"name": "Canvas", "extra": )";
    deep += std::string(200000, '[') + std::string(200000, ']') + "}]}";
    WriteAsset("Layout/Deep.layout.json", deep);
    EXPECT_FALSE(engine_.layouts().LoadScene("Layout/Deep"));
    EXPECT_EQ(engine_.scene().root().childCount(), 0u);
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"layout Layout/Deep: lists and objects nested deeper than 64 levels"}));
}

// If each Awake ran as soon as its component was made, the first entry would be "A:-", since Label
// is the last node built. C sits two levels down and still writes "D/Label", counted from A.
TEST_F(LayoutTest, CreationStepsRunAfterAllFieldsInLayoutOrder) {
    // Every label points at a node built after the probe; a pre-order walk gives A B C D.
    Load(R"({"root": {"name": "A",
        "components": [{"class": "Probe", "label": "D/Label"}],
        "children": [
            {"name": "B", "components": [{"class": "Probe", "label": "D/Label"}],
             "children": [{"name": "C", "components": [{"class": "Probe", "label": "D/Label"}]}]},
            {"name": "D", "components": [{"class": "Probe", "label": "D/Label"}],
             "children": [{"name": "Label", "components": [{"class": "Text", "text": "set"}]}]}
        ]}})");
    EXPECT_EQ(g_awakened, (std::vector<std::string>{"A:set", "B:set", "C:set", "D:set"}));
    EXPECT_TRUE(errors().empty());
}

// A binding is a node path, a colon and a method name; with nothing before the colon it means the
// template root, here Dialog. Logic has an Image without Hit ahead of its Probe, so the search
// must go on past the first component.
TEST_F(LayoutTest, ClickBindingRunsTheMethodOfTheFirstComponentThatHasIt) {
    Load(R"({"root": {"name": "Dialog",
        "components": [{"class": "CanvasGroup"}],
        "children": [
            {"name": "Logic", "components": [{"class": "Image"}, {"class": "Probe"}]},
            {"name": "Ok", "components": [{"class": "Image"},
                {"class": "Button", "onClick": ["Logic:Hit", ":Missing", "Logic:Hit"]}]}
        ]}})");
    auto& button = Get<engine::Button>("Holder/Dialog/Ok");
    auto& probe = Get<Probe>("Holder/Dialog/Logic");
    // A binding whose method does not exist still counts as a listener; the method is looked up at
    // each click, and the error comes then.
    ASSERT_EQ(button.listenerCount(), 3u);
    EXPECT_EQ(probe.hits, 0);

    button.OnPointerClick(engine::PointerEvent{});
    EXPECT_EQ(probe.hits, 2);
    EXPECT_EQ(errors(), (std::vector<std::string>{"no method Missing on Holder/Dialog"}));

    // With the node gone, both Hit bindings fail as well, so this click adds three errors to the
    // earlier one: 1 + 3 = 4.
    At("Holder/Dialog/Logic").Destroy();
    button.OnPointerClick(engine::PointerEvent{});
    EXPECT_EQ(probe.hits, 2);
    EXPECT_EQ(errors().size(), 4u);
}

// One faulty component and the exact line it must cause. The name becomes part of a test name, so
// it must be unique and hold letters, digits or underscores. The component text is pasted into a
// JSON list as it stands, so it must be valid JSON.
struct MistakeCase {
    const char* name;
    const char* badComponent;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MistakeCase. Without it, a case would be printed as raw bytes.
void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.name; }

class LayoutMistakeTest : public LayoutTest, public ::testing::WithParamInterface<MistakeCase> {};

// Bad comes before Good, so a loader that gave up at the mistake would not reach Good. Bad may
// record a creation step of its own, which is why the last entry is compared and not the whole
// list.
TEST_P(LayoutMistakeTest, IsOneErrorLineAndTheRestLoads) {
    std::string layout = R"({"root": {"name": "Root", "children": [
        {"name": "Bad", "components": [)" +
                         std::string(GetParam().badComponent) + R"(]},
        {"name": "Good", "components": [{"class": "Text", "text": "fine"},
                                        {"class": "Probe", "count": 5, "label": "Good"}]}
    ]}})";
    ASSERT_NE(Load(layout.c_str()), nullptr);

    EXPECT_EQ(errors(), (std::vector<std::string>{GetParam().error}));
    auto& good = Get<Probe>("Holder/Root/Good");
    EXPECT_EQ(good.count, 5);
    EXPECT_EQ(good.label.get(), &Get<engine::Text>("Holder/Root/Good"));
    EXPECT_EQ(g_awakened.back(), "Good:fine");
}

// "Bad" as a label names a node that exists but has no Text, so it fails just like "Nowhere". In
// the last case the node of a click binding is checked at load, unlike its method, and the good
// binding beside it causes no second line.
INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutMistakeTest,
    ::testing::Values(MistakeCase{"UnknownClass", R"({"class": "Nope"})",
                                  "Prefab/Test: unknown component class Nope at Holder/Root/Bad"},
                      MistakeCase{"UnknownField", R"({"class": "Probe", "colour": 1})",
                                  "Prefab/Test: unknown field Probe.colour at Holder/Root/Bad"},
                      MistakeCase{"WrongKind", R"({"class": "Probe", "count": "seven"})",
                                  "Prefab/Test: cannot set Probe.count at Holder/Root/Bad from \"seven\""},
                      MistakeCase{"FractionForInt", R"({"class": "Text", "fontSize": 1.5})",
                                  "Prefab/Test: cannot set Text.fontSize at Holder/Root/Bad from 1.5"},
                      MistakeCase{"FloatOutOfRange", R"({"class": "CanvasGroup", "alpha": 1e39})",
                                  "Prefab/Test: cannot set CanvasGroup.alpha at Holder/Root/Bad from 1e+39"},
                      MistakeCase{"PathToNothing", R"({"class": "Probe", "label": "Nowhere"})",
                                  "Prefab/Test: cannot set Probe.label at Holder/Root/Bad from \"Nowhere\""},
                      MistakeCase{"PathToNodeWithoutTheComponent", R"({"class": "Probe", "label": "Bad"})",
                                  "Prefab/Test: cannot set Probe.label at Holder/Root/Bad from \"Bad\""},
                      MistakeCase{"BindingToNothing", R"({"class": "Button", "onClick": ["Nowhere:Hit", "Good:Hit"]})",
                                  "Prefab/Test: click binding \"Nowhere:Hit\" names no node at Holder/Root/Bad"}),
    [](const auto& info) { return std::string(info.param.name); });

// A resource path becomes a file by adding ".layout.json" below the asset folder. A scene holds a
// "nodes" list and counts paths from the scene's top, as in "Canvas/Title"; a template holds one
// "root" and counts from it, as in "Caption".
TEST_F(LayoutTest, SceneAndTemplateLoadByResourcePath) {
    WriteAsset("Layout/Main.layout.json", R"({"nodes": [
        {"name": "Canvas", "children": [
            {"name": "Panel", "components": [{"class": "Probe", "label": "Canvas/Title"}]},
            {"name": "Title", "components": [{"class": "Text", "text": "T"}]}]},
        {"name": "Audio", "components": [{"class": "AudioSource", "clip": "Audio/bgm", "volume": 0.5}]}
    ]})");
    WriteAsset("Prefab/Item.layout.json", R"({"root": {"name": "Item",
        "components": [{"class": "Probe", "label": "Caption"}],
        "children": [{"name": "Caption", "components": [{"class": "Text", "text": "item"}]}]}})");

    ASSERT_TRUE(engine_.layouts().LoadScene("Layout/Main"));
    const auto& tops = engine_.scene().root().children();
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0]->name(), "Canvas");
    EXPECT_EQ(tops[1]->name(), "Audio");
    EXPECT_EQ(Get<engine::AudioSource>("Audio").clip, "Audio/bgm");
    EXPECT_EQ(Get<engine::AudioSource>("Audio").volume, 0.5f);

    // The item's label resolves inside the item although it now hangs under Canvas/Panel. Its
    // creation step joins the scene's in the same list.
    engine::Node* item = engine_.layouts().Instantiate("Prefab/Item", At("Canvas/Panel"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item, &At("Canvas/Panel/Item"));
    EXPECT_EQ(g_awakened, (std::vector<std::string>{"Panel:T", "Item:item"}));
    EXPECT_TRUE(errors().empty());

    // Three failures give three error lines: a missing file, a template loaded as a scene, and a
    // scene instantiated as a template. The two top nodes must still be there afterwards.
    EXPECT_FALSE(engine_.layouts().LoadScene("Layout/Missing"));
    EXPECT_FALSE(engine_.layouts().LoadScene("Prefab/Item"));
    EXPECT_EQ(engine_.layouts().Instantiate("Layout/Main", At("Canvas")), nullptr);
    EXPECT_EQ(errors().size(), 3u);
    EXPECT_EQ(tops.size(), 2u);
}

// Layouts parsed ahead stand in for their files; any other layout is still read.
TEST_F(LayoutTest, ParsedLayoutsStandInForTheirFiles) {
    // Layout/Main exists in both forms and the parsed one must win. Prefab/Extra has no file, and
    // Prefab/Item has nothing but its file.
    WriteAsset("Layout/Main.layout.json", R"({"nodes": [{"name": "FromFile"}]})");
    WriteAsset("Prefab/Item.layout.json", R"({"root": {"name": "ItemFromFile"}})");
    auto parsed = std::make_shared<engine::ParsedLayouts>();
    parsed->emplace("Layout/Main", json::parse(R"({"nodes": [{"name": "Parsed"}]})"));
    parsed->emplace("Prefab/Extra", json::parse(R"({"root": {"name": "Extra"}})"));
    engine::EngineOptions options = Options(assets_);
    options.layouts = parsed;
    // A second engine, because the fixture's own was built without parsed layouts. It shares the
    // log, so errors() covers it too. The variable hides the namespace of the same name except
    // before "::", where the namespace is still found.
    engine::Engine engine(options, log_, platform_);

    ASSERT_TRUE(engine.layouts().LoadScene("Layout/Main"));
    EXPECT_NE(engine.scene().Find("Parsed"), nullptr);
    EXPECT_EQ(engine.scene().Find("FromFile"), nullptr);
    engine::Node& top = *engine.scene().Find("Parsed");
    EXPECT_NE(engine.layouts().Instantiate("Prefab/Extra", top), nullptr);
    EXPECT_NE(engine.layouts().Instantiate("Prefab/Item", top), nullptr);
    EXPECT_NE(engine.scene().Find("Parsed/Extra"), nullptr);
    EXPECT_NE(engine.scene().Find("Parsed/ItemFromFile"), nullptr);
    EXPECT_TRUE(errors().empty());
}

// Field conversions against a small tree: Root / {Label (Text), Empty}.
class LayoutFieldValueTest : public LayoutTest, public engine::FieldContext {
protected:
    LayoutFieldValueTest() {
        root_ = &engine_.scene().CreateNode("Root");
        label_ = &root_->AddChild("Label").AddComponent<engine::Text>();
        empty_ = &root_->AddChild("Empty");
    }
    // Resolves the paths inside the values under test, counted from Root. A path that finds no
    // node makes the conversion fail.
    engine::Node* ResolveNode(std::string_view path) const override { return path.empty() ? root_ : root_->Find(path); }
    // The value is JSON text, so a string needs quotes of its own: 3 is a number, "3" with its
    // quotes a string.
    template <class T>
    bool Set(T& field, const char* value) {
        return engine::FieldValue<T>::Set(field, json::parse(value), *this);
    }

    engine::Node* root_;
    engine::Text* label_;
    engine::Node* empty_;
};

// The value counts and not its spelling: 4.0 is whole and fits an int, 4.5 does not. 2147483648 is
// one above the largest int, so the float alone takes it; 3.4e38 is just below the largest float.
TEST_F(LayoutFieldValueTest, ScalarsTakeOnlyTheirKind) {
    struct Case {
        const char* value;
        bool asInt, asFloat, asBool, asString;
    };
    const Case cases[] = {
        {"3", true, true, false, false},           {"-2147483648", true, true, false, false},
        {"2147483648", false, true, false, false}, {"4.0", true, true, false, false},
        {"4.5", false, true, false, false},        {"true", false, false, true, false},
        {"\"3\"", false, false, false, true},      {"null", false, false, false, false},
        {"[3]", false, false, false, false},       {"1e39", false, false, false, false},
        {"-1e39", false, false, false, false},     {"3.4e38", false, true, false, false},
    };
    for (const Case& c : cases) {
        // The values 99 and "old" occur in no case, so a refused conversion that still wrote to
        // the int or the string would show.
        int i = 99;
        float f = 99;
        bool b = false;
        std::string s = "old";
        EXPECT_EQ(Set(i, c.value), c.asInt) << c.value;
        EXPECT_EQ(Set(f, c.value), c.asFloat) << c.value;
        EXPECT_EQ(Set(b, c.value), c.asBool) << c.value;
        EXPECT_EQ(Set(s, c.value), c.asString) << c.value;
        if (!c.asInt) {
            EXPECT_EQ(i, 99) << c.value;
        }
        if (!c.asString) {
            EXPECT_EQ(s, "old") << c.value;
        }
    }
    int i = 0;
    ASSERT_TRUE(Set(i, "-2147483648"));
    EXPECT_EQ(i, -2147483647 - 1);
    float f = 0;
    ASSERT_TRUE(Set(f, "0.1"));
    EXPECT_EQ(f, 0.1f);
}

TEST_F(LayoutFieldValueTest, ColorsNodesComponentsAndLists) {
    engine::Color color;
    EXPECT_TRUE(Set(color, "[0.5, 0, 1]"));
    EXPECT_EQ(color, (engine::Color{0.5f, 0, 1, 1}));
    EXPECT_TRUE(Set(color, "[0, 0, 0, 0.25]"));
    EXPECT_EQ(color, (engine::Color{0, 0, 0, 0.25f}));
    EXPECT_FALSE(Set(color, "[1, 1]"));
    // Two good numbers come before the string, so a converter that wrote part by part would
    // already have changed the colour.
    EXPECT_FALSE(Set(color, "[1, 1, \"1\"]"));
    EXPECT_EQ(color, (engine::Color{0, 0, 0, 0.25f}));

    engine::NodeRef node;
    EXPECT_TRUE(Set(node, "\"\""));
    EXPECT_EQ(node.get(), root_);
    EXPECT_TRUE(Set(node, "\"Empty\""));
    EXPECT_EQ(node.get(), empty_);
    EXPECT_FALSE(Set(node, "\"Nowhere\""));
    EXPECT_FALSE(Set(node, "3"));
    EXPECT_EQ(node.get(), empty_);

    engine::Ref<engine::Text> textRef;
    EXPECT_TRUE(Set(textRef, "\"Label\""));
    EXPECT_EQ(textRef.get(), label_);
    // Empty exists but has no Text. The reference keeps Label instead of becoming null.
    EXPECT_FALSE(Set(textRef, "\"Empty\""));
    EXPECT_EQ(textRef.get(), label_);
    engine::Ref<engine::Image> imageRef;
    EXPECT_FALSE(Set(imageRef, "\"Label\""));

    std::vector<engine::NodeRef> nodes;
    EXPECT_TRUE(Set(nodes, R"(["Label", "", "Empty"])"));
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].get(), &label_->node());
    EXPECT_EQ(nodes[1].get(), root_);
    EXPECT_EQ(nodes[2].get(), empty_);
    // Lists are also set whole or not at all: "Label" would convert, but the bad second entry
    // leaves the three old ones in place.
    EXPECT_FALSE(Set(nodes, R"(["Label", "Nowhere"])"));
    EXPECT_EQ(nodes.size(), 3u);
    std::vector<int> ints{1};
    // An empty list is a valid value and replaces the old content, while a bare 5 is not taken as
    // a list of one.
    EXPECT_TRUE(Set(ints, "[]"));
    EXPECT_TRUE(ints.empty());
    EXPECT_FALSE(Set(ints, "5"));
    std::vector<engine::Ref<engine::Text>> texts;
    EXPECT_FALSE(Set(texts, R"(["Label", "Empty"])"));
    EXPECT_TRUE(texts.empty());
}

TEST_F(LayoutFieldValueTest, BoundNodesAndComponentsLetGoOfWhatIsDestroyed) {
    engine::NodeRef node;
    engine::Ref<engine::Text> text;
    ASSERT_TRUE(Set(node, "\"Label\""));
    ASSERT_TRUE(Set(text, "\"Label\""));
    // The handles must read null at once, although the memory lives on until the next frame. After
    // that frame label_ dangles, so nothing below may use it.
    label_->node().Destroy();
    EXPECT_EQ(node.get(), nullptr);
    EXPECT_EQ(text.get(), nullptr);
    engine_.RunFrame(1.f / 60);  // freed now; the handles must not reach the freed memory
    EXPECT_EQ(node.get(), nullptr);
    EXPECT_EQ(text.get(), nullptr);
}

}  // namespace
}  // namespace layout_test
