#include "services/UICamera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/UIGameManager.h"
#include "engine/Dump.h"
#include "engine/Engine.h"

namespace velmora {

namespace {
constexpr int kPortraitWidth = 640, kPortraitHeight = 1136;
// The bottom of the portrait reference screen the layouts keep free of controls: the
// banner's height at the reference width. Turned for landscape, that edge lies at the
// side, and the edge along the banner has no such strip.
constexpr float kPortraitBannerBand = 96;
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
        KeepClearOfTheBanner(kPortraitWidth, 0);
    } else {
        ChangeScaleFactor(kPortraitWidth, kPortraitHeight);
        KeepClearOfTheBanner(kPortraitHeight, kPortraitBannerBand);
    }

    engine().events().SetMinimumTouchSize(kThumbSize);

    UIGameManager& m = manager();
    if (auto* source = node().GetComponent<engine::AudioSource>())
        m.sound().HandOverMusicPlayer(*source);
    else
        engine().log().Error(node().Path() + ": UICamera has no AudioSource to hand over as the music player");
    m.panels().OpenPanel(PanelName::StartImage);
}

void UICamera::ChangeDirection() {
    UIGameManager& m = manager();
    if (!m.panels().panelList) return;
    // The map walks in the enumeration's order.
    for (const auto& [name, panel] : *m.panels().panelList)
        if (BasePanel* p = panel.get()) {
            engine::RectTransform& r = p->node().rect();
            r.rotation += 90;
            // A panel placed off the canvas's centre (the diary, whose sheet slides in from
            // the side) turns about that centre too, or its turned screen lands beside the rest.
            const float x = r.x;
            r.x = -r.y;
            r.y = x;
        }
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

void UICamera::KeepClearOfTheBanner(int height, float band) {
    engine::Node* root = canvas.get();
    if (!root) return;
    const float banner = engine().host().BannerHeight({screenWidht, screenHeight});
    float factor = root->rect().scaleY;
    if (!(banner > 0) || !(factor > 0)) return;
    // The banner may lie over the reference screen's free strip at its foot, but no higher:
    // shrink the interface until the rest fits above it, then lift it clear.
    const float above = (screenHeight - banner) / (static_cast<float>(height) - band);
    if (above < factor) {
        if (!(above > 0)) {
            engine().log().Error("UICamera: the banner leaves no room on the screen; the interface lies under it");
            return;
        }
        factor = above;
        root->rect().scaleX = factor;
        root->rect().scaleY = factor;
    }
    const float foot = (screenHeight - static_cast<float>(height) * factor) / 2;  // centred, in screen points
    root->rect().y = std::max(0.f, banner - band * factor - foot);
}

}  // namespace velmora
