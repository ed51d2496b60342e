#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// The component T on the node at `path` below the owner's node; null, with an error line
// naming the path, when the layout has none there.
template <class T>
T* ChildComponent(const engine::Component& owner, std::string_view path) {
    engine::Node* node = owner.node().Find(path);
    T* found = node ? node->GetComponent<T>() : nullptr;
    if (!found)
        owner.engine().log().Error(owner.node().Path() + ": no " + std::string(T::kClassName) + " at " +
                                   std::string(path));
    return found;
}

// Wires a click of the button to a handler of the owner; the handler is skipped once the
// owner is gone. Nothing happens for a missing button (ChildComponent has said so).
template <class T>
void OnClick(engine::Button* button, T& owner, void (T::*handler)()) {
    if (!button) return;
    engine::Ref<T> self(&owner);
    button->AddListener([self, handler] {
        if (T* t = self.get()) (t->*handler)();
    });
}

// A picture's resource path: the folder followed by the level data's file name, with every
// ".png" taken out ("Texture/Image/illust/" and "Stage1_1.png" give "Texture/Image/illust/Stage1_1").
std::string PicturePath(std::string_view folder, std::string_view fileName);

// Asks the title label, when the scene has one, to show the current section again.
void RefreshGameTitle(engine::Scene& scene);

}  // namespace velmora
