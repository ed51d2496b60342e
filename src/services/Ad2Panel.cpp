#include "services/Ad2Panel.h"

#include "engine/Engine.h"

namespace velmora {

void Ad2Panel::Describe(engine::Bindings& b) { b.Method("Close", &Ad2Panel::Close); }

void Ad2Panel::Start() {
    engine::Node* button = node().Find("bg/CloseBtn");
    closeBtn = button ? button->GetComponent<engine::Button>() : nullptr;
    if (engine::Button* b = closeBtn.get()) {
        engine::Ref<Ad2Panel> self(this);
        b->AddListener([self] {
            if (Ad2Panel* panel = self.get()) panel->Close();
        });
    } else {
        engine().log().Error(node().Path() + ": Ad2Panel has no button at bg/CloseBtn");
    }
    node().SetActive(false);
}

void Ad2Panel::Close() { node().SetActive(false); }

}  // namespace velmora
