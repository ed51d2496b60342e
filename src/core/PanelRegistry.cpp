/*
 * Holds one screen per name and sends showing and hiding to it. FindPanel and IsShown answer null
 * or false for an unregistered name, while GetObj, OpenPanel and ClosePanel go through
 * RegisteredPanel, which throws.
 */
#include "core/PanelRegistry.h"

namespace velmora {

void PanelRegistry::AddPanel(PanelName panel, BasePanel* basePanel) {
    if (!panelList) panelList.emplace();
    auto it = panelList->find(panel);
    // A Ref reads as null once its screen is gone, so after a scene reload the new screen can take
    // over the entry.
    if (it != panelList->end() && it->second) return;
    (*panelList)[panel] = basePanel;
}

BasePanel* PanelRegistry::FindPanel(PanelName panelName) const {
    if (!panelList) return nullptr;
    auto it = panelList->find(panelName);
    return it != panelList->end() ? it->second.get() : nullptr;
}

bool PanelRegistry::IsShown(PanelName panelName) const {
    const BasePanel* panel = FindPanel(panelName);
    return panel && panel->IsShow();
}

BasePanel& PanelRegistry::RegisteredPanel(PanelName panelName) const {
    if (BasePanel* panel = FindPanel(panelName)) return *panel;
    throw PanelNotFoundError(panelName);
}

engine::Node& PanelRegistry::GetObj(PanelName panelName) { return RegisteredPanel(panelName).node(); }

void PanelRegistry::OpenPanel(PanelName panelName) { RegisteredPanel(panelName).Show(); }

void PanelRegistry::ClosePanel(PanelName panelName) { RegisteredPanel(panelName).Hide(); }

}  // namespace velmora
