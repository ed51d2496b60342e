#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// The node at a path below a screen's own node. A path the layout lacks is logged with
// the screen's class, so a renamed node shows up at load instead of as a dead control.
engine::Node* ChildAt(const engine::Component& owner, std::string_view path);

void ReportMissing(const engine::Component& owner, std::string_view className, const engine::Node& at);

// The first T on the node at the path (or on the owner's node for an empty path).
template <class T>
T* ControlAt(const engine::Component& owner, std::string_view path) {
    engine::Node* n = path.empty() ? &owner.node() : ChildAt(owner, path);
    if (!n) return nullptr;
    T* t = n->GetComponent<T>();
    if (!t) ReportMissing(owner, T::kClassName, *n);
    return t;
}

// Wires a click of the button to a handler of the owner; the handler is skipped once the
// owner is gone. Nothing happens for a missing button (ControlAt has said so).
template <class T>
void OnClick(engine::Button* button, T& owner, void (T::*handler)()) {
    if (!button) return;
    engine::Ref<T> self(&owner);
    button->AddListener([self, handler] {
        if (T* t = self.get()) (t->*handler)();
    });
}

// A key's press of a control: the listeners a tap runs, under the same rule that a control
// which is not interactable does nothing. False when there is no control to press.
bool Press(engine::Button* button);
bool Press(const engine::Node* under, std::string_view path);

// A picture's resource path: the folder followed by the level data's file name, with every
// ".png" taken out ("Texture/Image/illust/" and "Stage1_1.png" give "Texture/Image/illust/Stage1_1").
std::string PicturePath(std::string_view folder, std::string_view fileName);

// Shows the picture at a resource path; one that is not there (yet) leaves the image
// empty instead of a blank quad.
void ShowPicture(engine::Image& image, const std::string& resourcePath);

class UIGameManager;

// Flips the sound and tells the screens, so both music icons come in step: the start menu
// and the settings screen each keep one, and a press on either changes both.
void SwitchSound(UIGameManager& m);

void SetText(const engine::Ref<engine::Text>& label, std::string text);
// For a label that fills a scroll view's content (the question card's, the explanation's): a
// text that fits the view at a size the label may shrink to is drawn in it as before; a longer
// one, which a pack may bring, makes the label and the content as tall as the text at that
// smallest size (up to eight times the view's height), so that the view scrolls to its end
// instead of cutting it. The view starts at the top.
void SetScrollingText(engine::Engine& engine, const engine::Ref<engine::Text>& label, std::string text);
// The same sizing of the label's text as it is: the screen that shows it calls it as it is
// shown, when the interface's scale and the window's measure of text are those it is drawn with.
void FitScrollingText(engine::Engine& engine, const engine::Ref<engine::Text>& label);
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable);
void SetActive(const engine::NodeRef& node, bool active);

}  // namespace velmora
