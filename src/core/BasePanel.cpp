/*
 * Shows and hides a screen through the canvas group that Start adds. Until Start has run there is
 * no group, so Show and Hide then change only the flag.
 */
#include "core/BasePanel.h"

#include <nlohmann/json.hpp>

#include "core/UIGameManager.h"

namespace velmora {

void BasePanel::Start() { canvasGroup_ = &node().AddComponent<engine::CanvasGroup>(); }

void BasePanel::StartAs(PanelName name) {
    // Named with its class, so a derived Start that calls StartAs is not entered again.
    BasePanel::Start();
    manager().panels().AddPanel(name, this);
}

void BasePanel::Show() {
    isShow = true;
    if (auto* group = canvasGroup_.get()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
}

void BasePanel::Hide() {
    isShow = false;
    if (auto* group = canvasGroup_.get()) {
        group->alpha = 0;
        group->blocksRaycasts = false;
    }
}

void BasePanel::Describe(engine::Bindings& b) {
    b.Method("Show", &BasePanel::Show);
    b.Method("Hide", &BasePanel::Hide);
}

void BasePanel::DumpFields(nlohmann::json& out) const { out["shown"] = isShow; }

}  // namespace velmora
