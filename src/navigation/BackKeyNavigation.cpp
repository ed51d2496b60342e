#include "navigation/BackKeyNavigation.h"

#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "navigation/QKLogPanel.h"
#include "navigation/QKSectionPanel.h"
#include "navigation/QKXuanGuanPanel.h"

namespace velmora {

namespace {
template <class T>
T* Shown(const UIGameManager& m, PanelName name) {
    if (!m.panelList) return nullptr;
    auto it = m.panelList->find(name);
    if (it == m.panelList->end()) return nullptr;
    auto* panel = dynamic_cast<T*>(it->second.get());
    return panel && panel->IsShow() ? panel : nullptr;
}
}  // namespace

void BackKeyNavigation::Update() {
    if (!engine().input().GetKeyDown(engine::Key::Escape)) return;
    const UIGameManager* m = UIGameManager::_instance.get();
    if (!m) return;
    if (auto* diary = Shown<QKLogPanel>(*m, PanelName::LogPanel))
        diary->OnCloseBtn();
    else if (auto* files = Shown<QKSectionPanel>(*m, PanelName::SectionPanel))
        files->OnCloseBtn();
    else if (auto* list = Shown<QKXuanGuanPanel>(*m, PanelName::ChoiceLevelPanel))
        list->OnBackBtn();
    else
        return;
    // A step back is not a press toward quitting (the bridge's double press, updated later).
    engine().input().UseKeyDown(engine::Key::Escape);
}

}  // namespace velmora
