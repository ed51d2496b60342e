#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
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

// Shows the picture at a resource path; one that is not there (yet) leaves the image
// empty instead of a blank quad.
void ShowPicture(engine::Image& image, const std::string& resourcePath);

// Runs a published method of a component of the node by name, for a screen whose class
// this one does not need to know (the settings screen's music icons). False when none has it.
bool CallMethod(engine::Node& node, std::string_view method);

// Flips the sound and brings both music icons in step: the start menu and the settings
// screen each keep one, and a press on either changes both.
void SwitchSound(const engine::Component& caller);

void SetText(const engine::Ref<engine::Text>& label, std::string text);
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable);
void SetActive(const engine::NodeRef& node, bool active);

}  // namespace velmora
