#include "navigation/BackKeyNavigation.h"

#include "core/ScreenRoles.h"
#include "engine/Engine.h"

namespace velmora {

namespace {
// The open screen drawn last, so the one on top: dialogs lie after the screens they open
// over, and the nodes kept across reloads are raised to the end.
KeyedScreen* TopScreen(engine::Scene& scene) {
    KeyedScreen* top = nullptr;
    scene.ForEachNode([&](engine::Node& n) {
        if (!n.activeInHierarchy()) return;
        for (const auto& component : n.components())
            if (auto* screen = dynamic_cast<KeyedScreen*>(component.get()); screen && screen->OpenToKeys())
                top = screen;
    });
    return top;
}
}  // namespace

void BackKeyNavigation::Update() {
    engine::Input& input = engine().input();
    const bool back = input.GetKeyDown(engine::Key::Escape), enter = input.GetKeyDown(engine::Key::Return);
    if (!back && !enter) return;
    KeyedScreen* top = TopScreen(engine().scene());
    if (!top) return;
    if (back) {
        // A step back is not a press toward quitting (the bridge's double press, updated later).
        if (top->StepBack()) input.UseKeyDown(engine::Key::Escape);
        return;  // an Enter of the same frame would press a button of the screen now gone
    }
    top->PressDefault();
}

}  // namespace velmora
