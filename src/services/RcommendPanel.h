#pragma once
#include "core/BasePanel.h"
#include "core/ScreenRoles.h"

namespace velmora {

// Recommends a case: a chapter's illustration and a way to close it.
class RcommendPanel : public BasePanel {
    ENGINE_COMPONENT(RcommendPanel)
public:
    static constexpr const char* kPicture = "Texture/Image/illust/Stage1_1";

    void Close();
    bool StepBack() override;
    static void Describe(engine::Bindings& b);

protected:
    void Start() override;
};

}  // namespace velmora
