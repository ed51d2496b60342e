#pragma once
#include <string_view>

#include "core/BasePanel.h"
#include "core/PanelName.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// An outcome screen with one button that leads on and an advert area whose close control
// hides it: the right-answer, not-right and wait screens.
class AdvertPanel : public BasePanel {
public:
    engine::Ref<engine::Button> closeBtn;
    engine::NodeRef ad;  // the advert area

    virtual void OnCloseBtn() = 0;
    // Its one button both leads on and closes it.
    bool StepBack() override;
    bool PressDefault() override;
    void CloseADS();

    static void Describe(engine::Bindings& b);

protected:
    // Registers the screen, wires its "CloseBtn", finds its advert area and hides it.
    void StartAdvertPanel(PanelName name, std::string_view adPath);
};

}  // namespace velmora
