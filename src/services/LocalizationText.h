#pragma once
#include "core/GameServices.h"
#include "engine/Component.h"

namespace velmora {

// On a text label whose authored text is a dictionary key: shows the key's text instead,
// once, when the label first starts. A key the dictionary lacks leaves the label empty.
class LocalizationText : public GameComponent {
    ENGINE_COMPONENT(LocalizationText)
public:
    void Start() override;
};

}  // namespace velmora
