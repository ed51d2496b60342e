#pragma once
#include "core/ScreenRoles.h"
#include "engine/Component.h"
#include "engine/Widgets.h"

namespace velmora {

// A closeable advert panel: it closes itself as soon as it first runs, and its close
// button closes it.
class Ad2Panel : public engine::Component, public KeyedScreen {
    ENGINE_COMPONENT(Ad2Panel)
public:
    engine::Ref<engine::Button> closeBtn;

    void Start() override;
    void Close();
    bool OpenToKeys() const override { return node().activeInHierarchy(); }
    bool StepBack() override;
    static void Describe(engine::Bindings& b);
};

}  // namespace velmora
