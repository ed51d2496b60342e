/*
 * Drives a slider loaded from a layout, by direct calls and by simulated touches, and checks that
 * its value, fill, handle position and listener calls agree. The fixture writes the layout into a
 * temporary folder, launches the engine on it and then adds the listener that fills calls_. The
 * touch helper runs a frame after each input, so the tests can read the result at once. The last
 * test reuses the same folder and engine to replace and reload whole scenes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Slider.h"
#include "engine/Widgets.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;
using testing_support::TestEngine;

// A slider 400 wide at the screen's centre (x 120..520 from the left, y 568 from the top),
// range 10..20, with a fill and a handle.
class SliderTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it and the folder outlasts the engine
    // that loads from it.
    testing_support::TempDir tmp_;
    std::unique_ptr<TestEngine> t_;
    std::vector<std::string> calls_;

    void SetUp() override {
        std::filesystem::create_directories(tmp_.path() / "Layout");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Launch reads it.
        std::ofstream(tmp_.path() / "Layout" / "S.layout.json") << R"({"nodes": [
          {"name": "Canvas", "rect": {"w": 640, "h": 1136}, "children": [
            {"name": "Slider", "rect": {"w": 400, "h": 48},
             "components": [{"class": "Image"},
                            {"class": "Slider", "minValue": 10, "maxValue": 20, "value": 12,
                             "fill": "Canvas/Slider/Fill", "handle": "Canvas/Slider/Handle"}],
             "children": [{"name": "Fill", "rect": {"w": 400, "h": 20},
                           "components": [{"class": "Image", "fillType": "Filled", "raycastTarget": false}]},
                          {"name": "Handle", "rect": {"w": 40, "h": 40},
                           "components": [{"class": "Image", "raycastTarget": false}]}]}]}]})";
        EngineOptions o;
        o.assets = tmp_.path();
        t_ = std::make_unique<TestEngine>(o);
        ASSERT_TRUE(t_->engine.Launch("Layout/S"));
        // Added after Launch, so calls_ holds nothing that loading the layout might have fired.
        slider().AddListener([this](float v) { calls_.push_back(std::to_string(v)); });
    }
    Slider& slider() { return *t_->scene().Find("Canvas/Slider")->GetComponent<Slider>(); }
    Node& handle() { return *t_->scene().Find("Canvas/Slider/Handle"); }
    float fill() { return t_->scene().Find("Canvas/Slider/Fill")->GetComponent<Image>()->fillAmount; }
    void Touch(TouchPhase phase, float x) {
        t_->engine.input().SetTouch(0, phase, {x, 1136 - 568.f});
        t_->Frames(1);
    }
};

TEST_F(SliderTest, TheAuthoredValueShowsWithoutListenersAndSettingWithoutNotifyFiresNone) {
    EXPECT_FLOAT_EQ(slider().value(), 12);
    EXPECT_FLOAT_EQ(fill(), 0.2f);
    // The handle's x counts from the slider's centre: 12 is 0.2 of the range, and (0.2 - 0.5) *
    // 400 = -120.
    EXPECT_FLOAT_EQ(handle().rect().x, -120);
    slider().SetValueWithoutNotify(15);
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    EXPECT_TRUE(calls_.empty());
    // Out of range is kept inside it; setting the same value again fires nothing.
    slider().SetValue(99);
    slider().SetValue(20);
    EXPECT_FLOAT_EQ(slider().value(), 20);
    // The one call comes from 99, which is stored as 20; the later 20 is then no change.
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(SliderTest, APressAndADragSetTheValueUnderTheFinger) {
    // (420 - 120) / 400 = 0.75, and 10 + 0.75 * 10 = 17.5.
    Touch(TouchPhase::Began, 420);  // three quarters of the width
    EXPECT_FLOAT_EQ(slider().value(), 17.5f);
    Touch(TouchPhase::Moved, 170);
    Touch(TouchPhase::Moved, 60);  // beyond the left end
    EXPECT_FLOAT_EQ(slider().value(), 10);
    EXPECT_FLOAT_EQ(handle().rect().x, -200);
    Touch(TouchPhase::Ended, 60);
    // A lower bound is enough here, since the last call must carry the final value.
    EXPECT_GE(calls_.size(), 2u);
    EXPECT_EQ(calls_.back(), std::to_string(10.f));
}

TEST_F(SliderTest, ANotInteractableSliderIgnoresTheFinger) {
    slider().interactable = false;
    Touch(TouchPhase::Began, 420);
    Touch(TouchPhase::Ended, 420);
    EXPECT_FLOAT_EQ(slider().value(), 12);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(SliderTest, ASceneLoadedByNameReplacesTheActiveOne) {
    std::ofstream(tmp_.path() / "Layout" / "T.layout.json") << R"({"nodes": [{"name": "Other"}]})";
    EXPECT_EQ(t_->engine.sceneName(), "Layout/S");
    t_->engine.LoadScene("Layout/T");
    // LoadScene only requests the change: the old nodes can still be found until the frame has
    // run.
    EXPECT_NE(t_->scene().Find("Canvas"), nullptr);  // at the end of the frame
    t_->Frames(1);
    EXPECT_EQ(t_->scene().Find("Canvas"), nullptr);
    EXPECT_NE(t_->scene().Find("Other"), nullptr);
    EXPECT_EQ(t_->engine.sceneName(), "Layout/T");
    t_->engine.ReloadScene();  // now the new one's
    t_->Frames(1);
    EXPECT_NE(t_->scene().Find("Other"), nullptr);
}

}  // namespace
