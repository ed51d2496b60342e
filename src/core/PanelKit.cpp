/*
 * Helpers for finding nodes, pressing buttons and setting pictures, texts and states. Those given
 * a pointer or reference to a widget or node that may be gone do nothing in that case, so callers
 * need no check of their own. The scrolling text functions also size the label and its scrolled
 * content to the text.
 */
#include "core/PanelKit.h"

#include <algorithm>
#include <cmath>

#include "core/LocalizationManager.h"
#include "core/UIGameManager.h"
#include "engine/ScrollView.h"

namespace velmora {

std::string PicturePath(std::string_view folder, std::string_view fileName) {
    std::string path = std::string(folder) + std::string(fileName);
    const std::string png = ".png";
    // The search goes on from the place of the cut, so "a.png.png" becomes "a". The folder part is
    // searched too.
    for (size_t at = path.find(png); at != std::string::npos; at = path.find(png, at)) path.erase(at, png.size());
    return path;
}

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

// True says only that there was a button to press.
bool Press(engine::Button* button) {
    if (!button) return false;
    button->Press();
    return true;
}

bool Press(const engine::Node* under, std::string_view path) {
    const engine::Node* n = under ? under->Find(path) : nullptr;
    return Press(n ? n->GetComponent<engine::Button>() : nullptr);
}

void ShowPicture(engine::Image& image, const std::string& resourcePath) {
    image.SetSprite(resourcePath);
    // Without a sprite the image is made fully transparent; the next picture that loads makes it
    // opaque again.
    image.color.a = image.sprite() ? 1.f : 0.f;
}

// The switch is done before the event goes out, so subscribers hear the new state.
void SwitchSound(UIGameManager& m) { m.events().soundSwitched.Emit(m.sound().ToggleSound()); }

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get()) t->SetText(std::move(text));
}

void SetScrollingText(engine::Engine& engine, const engine::Ref<engine::Text>& label, std::string text) {
    SetText(label, std::move(text));
    FitScrollingText(engine, label);
}

void FitScrollingText(engine::Engine& engine, const engine::Ref<engine::Text>& label) {
    engine::Text* t = label.get();
    if (!t) return;
    engine::Node& labelNode = t->node();
    engine::Node* content = labelNode.parent();
    engine::Node* viewport = content ? content->parent() : nullptr;
    // Expects the label inside a content node inside a viewport; with either missing, nothing is
    // resized.
    if (!viewport) return;
    const float view = viewport->rect().h;
    const float scale = labelNode.LocalToWorldMatrix().ApplyVector({0, 1}).Length();
    // Rounded up, so that a fraction of a unit does not cut the last line.
    const float needed = std::ceil(engine.TextHeight(t->text(), t->SmallestFontSize(), labelNode.rect().w, scale));
    // A pack's text of line breaks alone could ask for a raster taller than any texture; past
    // that the label is cut, as every label is at its rect.
    constexpr float kMostViews = 8;
    // With a view of 400, a needed height of 250 gives 400, 900 stays 900, and 5000 is held at
    // 3200.
    const float height = std::min(std::max(view, needed), view * kMostViews);
    labelNode.rect().h = height;
    labelNode.rect().y = 0;
    content->rect().h = height;
    // For a view of 400 and a height of 1000, y is 200 - 500 = -300, which puts the content's top
    // at -300 + 500 = 200, the viewport's own.
    content->rect().y = view / 2 - height / 2;  // its top on the viewport's
    for (engine::Node* n = viewport; n; n = n->parent())
        if (auto* scroll = n->GetComponent<engine::ScrollView>()) {
            // Only the nearest scroll view, from the viewport upwards, goes back to its start;
            // others further out keep their place.
            scroll->SetOffset(0);
            break;
        }
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.get()) b->interactable = interactable;
}

void SetActive(const engine::NodeRef& node, bool active) {
    if (engine::Node* n = node.get()) n->SetActive(active);
}

}  // namespace velmora
