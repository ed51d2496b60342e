#pragma once
#include "core/BasePanel.h"

namespace velmora {

// The chapter intro: the current file's picture, the diary title and the chapter's name.
class QKZhangJieStrart : public BasePanel {
    ENGINE_COMPONENT(QKZhangJieStrart)
public:
    void ChangeAllText();
    void ChangeStageStartImage();

protected:
    void Start() override;
};

}  // namespace velmora
