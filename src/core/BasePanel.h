#pragma once
#include "core/GameServices.h"
#include "core/PanelName.h"
#include "core/ScreenRoles.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// The base of every screen. Showing and hiding only change the screen's canvas group: a
// hidden panel stays active, so its per-frame logic and routines go on running. A shown
// screen takes the keys when it is on top; one without a close control keeps Escape for
// the double press that quits.
class BasePanel : public GameComponent, public KeyedScreen {
    ENGINE_COMPONENT(BasePanel)
public:
    virtual void Show();
    virtual void Hide();
    bool IsShow() const { return isShow; }
    bool OpenToKeys() const override { return isShow; }

    static void Describe(engine::Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

protected:
    // Derived panels begin their own start step with this one, or with StartAs, which
    // also registers the panel with the game manager under its name.
    void Start() override;
    void StartAs(PanelName name);

    engine::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }

private:
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    bool isShow = false;
};

}  // namespace velmora
