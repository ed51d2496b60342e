#include "navigation/BackKeyNavigation.h"

#include "core/ScreenRoles.h"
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
    BasePanel* panel = it->second.get();
    return panel && panel->IsShow() ? dynamic_cast<T*>(panel) : nullptr;
}
}  // namespace

void BackKeyNavigation::Update() {
    if (!engine().input().GetKeyDown(engine::Key::Escape)) return;
    const UIGameManager* m = UIGameManager::_instance.get();
    if (!m) return;
    // The topmost first: the recommendation page and the review prompt open over the
    // settings screen, which opens over play.
    DeclinedOnBack* review = nullptr;
    engine().scene().ForEachNode([&](engine::Node& n) {
        if (!review && n.activeInHierarchy()) review = n.GetComponent<DeclinedOnBack>();
    });
    if (auto* recommend = Shown<ClosesOnBack>(*m, PanelName::RcommendPanel))
        recommend->CloseOnBack();
    else if (review)
        review->DeclineOnBack();
    else if (auto* settings = Shown<ClosesOnBack>(*m, PanelName::ConfigPanel))
        settings->CloseOnBack();
    else if (auto* diary = Shown<QKLogPanel>(*m, PanelName::LogPanel))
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
