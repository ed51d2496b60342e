#include "services/UICamera.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/UIGameManager.h"
#include "engine/Dump.h"
#include "engine/Engine.h"

namespace velmora {

namespace {
constexpr int kPortraitWidth = 640, kPortraitHeight = 1136;
}

void UICamera::Describe(engine::Bindings& b) { b.Method("ChangeDirection", &UICamera::ChangeDirection); }

void UICamera::DumpFields(nlohmann::json& out) const {
    out["screenWidht"] = engine::JsonFloat(screenWidht);
    out["screenHeight"] = engine::JsonFloat(screenHeight);
}

float UICamera::ScaleFactor(float screenWidth, float screenHeight, int width, int height) {
    // Every step in float, as the factor is compared against the screen's own floats.
    const float byHeight = screenHeight / static_cast<float>(height);
    const float byWidth = screenWidth / static_cast<float>(width);
    return screenWidth < byHeight * static_cast<float>(width) ? byWidth : byHeight;
}

void UICamera::Start() {
    engine::Node* root = nullptr;
    for (const auto& top : engine().scene().root().children())
        if (top->name() == "Canvas" && !top->destroyPending()) {
            root = top.get();
            break;
        }
    canvas = engine::NodeRef(root);
    if (!root) engine().log().Error("UICamera: the scene has no top-level Canvas; the interface is not fitted");

    const engine::Vec2 screen = engine().platform().screenSize();
    screenHeight = screen.y;
    screenWidht = screen.x;
    if (screenHeight < screenWidht) {
        ChangeDirection();
        ChangeScaleFactor(kPortraitHeight, kPortraitWidth);
    } else {
        ChangeScaleFactor(kPortraitWidth, kPortraitHeight);
    }

    UIGameManager& m = UIGameManager::Current();
    if (auto* source = node().GetComponent<engine::AudioSource>())
        m.HandOverMusicPlayer(*source);
    else
        engine().log().Error(node().Path() + ": UICamera has no AudioSource to hand over as the music player");
    m.OpenPanel(PanelName::StartImage);
}

void UICamera::ChangeDirection() {
    UIGameManager& m = UIGameManager::Current();
    if (!m.panelList) return;
    // The map walks in the enumeration's order.
    for (const auto& [name, panel] : *m.panelList)
        if (BasePanel* p = panel.get()) p->node().rect().rotation += 90;
}

void UICamera::ChangeScaleFactor(int width, int height) {
    engine::Node* root = canvas.get();
    if (!root || width <= 0 || height <= 0) return;
    const float factor = ScaleFactor(screenWidht, screenHeight, width, height);
    // A screen without a size would shrink the interface to nothing.
    if (!(factor > 0) || !std::isfinite(factor)) {
        engine().log().Error("UICamera: the screen " + std::to_string(screenWidht) + " x " +
                             std::to_string(screenHeight) + " gives no scale; the interface keeps its own");
        return;
    }
    root->rect().scaleX = factor;
    root->rect().scaleY = factor;
}

}  // namespace velmora
