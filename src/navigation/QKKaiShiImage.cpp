#include "navigation/QKKaiShiImage.h"

#include <nlohmann/json.hpp>

#include "core/UIGameManager.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/FieldValue.h"

namespace velmora {

void QKKaiShiImage::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Field("fadeDuration", &QKKaiShiImage::fadeDuration);
    b.Method("PlayAni", &QKKaiShiImage::PlayAni);
}

void QKKaiShiImage::DumpFields(nlohmann::json& out) const {
    BasePanel::DumpFields(out);
    out["timer"] = engine::JsonFloat(timer);
}

void QKKaiShiImage::Start() {
    StartAs(PanelName::StartImage);
    // The fade waits for the timer; the picture stays up until then.
    aniEnabled_ = false;
    // The timer counts frames, and a front end runs none while nothing is due: it is asked
    // for them until the fade, which runs frames of its own, takes over (or the picture goes).
    engine::Ref<QKKaiShiImage> self(this);
    waitFrames_ = engine().scheduler().AddFrameCallback(engine::Owner::Of(*this), [self] {
        QKKaiShiImage* picture = self.get();
        if (picture && (picture->aniEnabled_ || !picture->node().activeInHierarchy()))
            picture->engine().scheduler().Remove(picture->waitFrames_);
    });
}

void QKKaiShiImage::PlayAni() {
    if (aniEnabled_) return;
    aniEnabled_ = true;
    // The menu below takes taps from the frame it shows: a picture fading over it is no
    // longer a screen of its own.
    if (engine::CanvasGroup* group = canvasGroup()) group->blocksRaycasts = false;
    auto* picture = node().GetComponent<engine::Image>();
    if (!picture) return;
    // The title drawn on the picture fades with it.
    std::vector<engine::Ref<engine::Graphic>> graphics;
    std::vector<const engine::Node*> stack{&node()};
    while (!stack.empty()) {
        const engine::Node* n = stack.back();
        stack.pop_back();
        for (const auto& c : n->components())
            if (auto* g = dynamic_cast<engine::Graphic*>(c.get())) graphics.emplace_back(g);
        for (const auto& child : n->children()) stack.push_back(child.get());
    }
    fade_ = engine::Tween::Value(node(), picture->color.a, 0, fadeDuration, [graphics](float a) {
                for (const auto& g : graphics)
                    if (engine::Graphic* graphic = g.get()) graphic->color.a = a;
            }).SetEase(engine::Ease::Linear);
}

void QKKaiShiImage::Update() {
    timer += engine().time().deltaTime;
    // Sixty frames of a sixtieth add up to a hair under one in a float; they are a second.
    if (timer + kTimeSlack >= 1.0f) {
        manager().panels().OpenPanel(PanelName::StartGamePanel);
        PlayAni();
    }
    const auto* picture = node().GetComponent<engine::Image>();
    if (!picture || picture->color.a <= 0) node().SetActive(false);
}

}  // namespace velmora
