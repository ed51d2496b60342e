#pragma once
#include <map>
#include <optional>

#include "core/BasePanel.h"
#include "core/PanelName.h"
#include "core/PanelNotFoundError.h"
#include "core/PanelTypeError.h"
#include "engine/Component.h"
#include "engine/Node.h"

namespace velmora {

// The screens by their names: each registers itself as it starts, and is shown and hidden
// through here. A name nobody registered raises PanelNotFoundError.
class PanelRegistry {
public:
    // Unset until the first screen registers; the first one under a name keeps it.
    std::optional<std::map<PanelName, engine::Ref<BasePanel>>> panelList;

    void AddPanel(PanelName panel, BasePanel* basePanel);
    // The registered screen, or null.
    BasePanel* FindPanel(PanelName panelName) const;
    // The same when it is a T, else null.
    template <class T>
    T* FindPanel(PanelName panelName) const {
        return dynamic_cast<T*>(FindPanel(panelName));
    }
    // The registered screen is there and shown.
    bool IsShown(PanelName panelName) const;
    engine::Node& GetObj(PanelName panelName);
    template <class T>
    T& GetPanel(PanelName panelName) {
        BasePanel& panel = RegisteredPanel(panelName);
        if (auto* t = dynamic_cast<T*>(&panel)) return *t;
        throw PanelTypeError(panelName, panel.className(), T::kClassName);
    }
    void OpenPanel(PanelName panelName);
    void ClosePanel(PanelName panelName);

private:
    BasePanel& RegisteredPanel(PanelName panelName) const;
};

}  // namespace velmora
