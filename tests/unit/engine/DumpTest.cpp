/*
 * Checks the JSON that the engine's dump functions give for single floats, for a node with its
 * subtree and for a whole scene. The expected node dump is written out by hand, while the scene
 * dump is compared with node dumps put together in the test, so the scene test leans on the node
 * test. Nodes are made straight in the scene of an engine over a headless platform, and no frame
 * runs before a dump.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "frontend/headless/HeadlessPlatform.h"

namespace {

using nlohmann::json;

// A component that adds its own field through the dump hook.
class Marker : public engine::Component {
    ENGINE_COMPONENT(Marker)
public:
    std::string mark = "here";
    void DumpFields(json& out) const override { out["marker"] = mark; }
};

TEST(JsonFloat, PrintsTheShortestTextThatReadsBackToTheFloat) {
    struct Case {
        float value;
        const char* json;
    };
    // Printing 0.1f as a double would give 0.10000000149011612, so the cases pin the short form.
    // Negative zero loses its sign, and NaN and infinity become null because JSON has no number
    // for them.
    const Case cases[] = {
        {-206.1f, "-206.1"},
        {1.125f, "1.125"},
        {640.f, "640"},
        {0.1f, "0.1"},
        {-0.f, "0"},
        {16777216.f, "16777216"},
        {1e20f, "1e+20"},
        {1e-7f, "1e-07"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::JsonFloat(c.value).dump(), c.json) << c.json;
    // A floating-point 640 would print as 640.0 in this library, so a whole value has to be stored
    // as an integer.
    EXPECT_TRUE(engine::JsonFloat(640.f).is_number_integer());
}

class DumpTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the engine is given the log and
    // the platform, and scene_ refers into the engine.
    engine::Log log_{engine::Log::SilentSink()};
    velmora::headless::HeadlessPlatform platform_{"en", {640, 1136}};
    engine::Engine engine_{engine::EngineOptions{}, log_, platform_};
    engine::Scene& scene_ = engine_.scene();
};

TEST_F(DumpTest, NodeDumpHasTheRunnerKeysAndEachComponentsFields) {
    engine::Node& panel = scene_.CreateNode("Panel");
    // The third value (0) and the seventh (3) have no key in the expected dump; 2 comes out as
    // scale and 90 as rotation.
    panel.rect() = {-206.1f, 1.125f, 0, 640, 0.1f, 2, 3, 90};
    auto& image = panel.AddComponent<engine::Image>();
    image.fillAmount = 0.5f;
    panel.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    panel.AddComponent<Marker>();
    auto& gone = panel.AddComponent<Marker>();
    gone.mark = "gone";
    // Both Markers write the same "marker" key, so if the destroyed one were still dumped, the
    // text could read "gone" and the component list would hold a second Marker.
    gone.Destroy();

    auto& label = panel.AddChild("Label").AddComponent<engine::Text>();
    label.SetText("hi");
    label.color = {0, 0, 0, 1};
    panel.AddChild("Hidden").SetActive(false);
    // Alpha 0 makes the node count as not visible although it stays active, unlike "Hidden", which
    // is neither.
    panel.AddChild("Faded").AddComponent<engine::CanvasGroup>().alpha = 0;
    panel.AddChild("Doomed").Destroy();

    json expected = json::parse(R"({
        "name": "Panel", "components": ["Image", "CanvasGroup", "Marker"], "active": true, "visible": true,
        "x": -206.1, "y": 1.125, "w": 640, "h": 0.1, "scale": 2, "rotation": 90,
        "sprite": null, "fill": 0.5, "color": [1, 1, 1, 1], "alpha": 1, "blocksRaycasts": false, "marker": "here",
        "children": [
            {"name": "Label", "components": ["Text"], "active": true, "visible": true,
             "x": 0, "y": 0, "w": 100, "h": 100, "scale": 1, "rotation": 0,
             "text": "hi", "color": [0, 0, 0, 1], "children": []},
            {"name": "Hidden", "components": [], "active": false, "visible": false,
             "x": 0, "y": 0, "w": 100, "h": 100, "scale": 1, "rotation": 0, "children": []},
            {"name": "Faded", "components": ["CanvasGroup"], "active": true, "visible": false,
             "x": 0, "y": 0, "w": 100, "h": 100, "scale": 1, "rotation": 0,
             "alpha": 0, "blocksRaycasts": true, "children": []}
        ]})");
    json dumped = engine::DumpNode(panel);
    // Objects compare by key and numbers by value, so neither key order nor 640 against 640.0
    // matters here. That is why the printed text is checked separately.
    EXPECT_EQ(dumped, expected) << dumped.dump(2);
    // The runner prints these texts; the float fields must read as written above.
    EXPECT_NE(dumped.dump().find(R"("x":-206.1,)"), std::string::npos) << dumped.dump();
}

TEST_F(DumpTest, SceneDumpIsAnUnnamedRootOverTheTopLevelNodes) {
    engine::Node& a = scene_.CreateNode("A");
    a.AddChild("Inner");
    engine::Node& b = scene_.CreateNode("B");
    // The outer braces become an object because each entry is a pair led by a string; the inner
    // braces hold two objects and so become an array.
    json expected = {{"name", ""}, {"children", {engine::DumpNode(a), engine::DumpNode(b)}}};
    EXPECT_EQ(engine::DumpScene(scene_), expected);
    // Both sides above come from DumpNode, so the nested child is looked up by name as well.
    EXPECT_EQ(engine::DumpScene(scene_)["children"][0]["children"][0]["name"], "Inner");
}

}  // namespace
