/*
 * Helpers that screens use to find, fill and switch their controls. A failed lookup is logged with
 * the path of the node concerned and the caller carries on, while the small setters at the end
 * silently skip a reference that gives no object.
 */
#include "navigation/Controls.h"

#include "core/UIGameManager.h"
#include "engine/Engine.h"

namespace velmora {

engine::Node* ChildAt(const engine::Component& owner, std::string_view path) {
    engine::Node* n = owner.node().Find(path);
    if (!n)
        owner.engine().log().Error(std::string(owner.className()) + ": no node " + std::string(path) + " below " +
                                   owner.node().Path());
    return n;
}

void ReportMissing(const engine::Component& owner, std::string_view className, const engine::Node& at) {
    owner.engine().log().Error(std::string(owner.className()) + ": no " + std::string(className) + " at " + at.Path());
}

void ShowPicture(engine::Image& image, const std::string& resourcePath) {
    image.SetSprite(resourcePath);
    // The alpha is overwritten with 1 or 0, so a half-transparent image does not keep its own
    // value.
    image.color.a = image.sprite() ? 1.f : 0.f;
}

bool CallMethod(engine::Node& node, std::string_view method) {
    for (const auto& c : node.components()) {
        // A component about to be destroyed may still be listed; a live one after it can answer
        // instead.
        if (c->destroyPending()) continue;
        if (const auto* fn = c->bindings().FindMethod(method)) {
            (*fn)(*c);
            // The first component that publishes the name wins, and later ones are not called.
            return true;
        }
    }
    return false;
}

void SwitchSound(const engine::Component& caller) {
    UIGameManager& m = UIGameManager::Current();
    // Toggled once, before the loop, so both panels get the icon of the same new state.
    const char* icon = m.ToggleSound() ? "MusicOn" : "MusicOff";
    for (PanelName panel : {PanelName::StartGamePanel, PanelName::ConfigPanel}) {
        engine::Node& node = m.GetObj(panel);
        if (!CallMethod(node, icon))
            caller.engine().log().Error(std::string("no ") + icon + " on " + node.Path());
    }
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->SetText(std::move(text));
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.get()) b->interactable = interactable;
}

void SetActive(const engine::NodeRef& node, bool active) {
    if (engine::Node* n = node.get()) n->SetActive(active);
}

}  // namespace velmora
