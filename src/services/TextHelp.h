#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// Keeps a label's line breaking from splitting at spaces: every ordinary space becomes a
// no-break space whenever the label's text changes.
class TextHelp : public engine::Component {
    ENGINE_COMPONENT(TextHelp)
public:
    static inline const std::string no_breaking_space = "\u00A0";

    // Registers with the label in the creation step; the label's first build, after every
    // start step, then sees the text as they left it (a translated key, say).
    void Awake() override;
    void SetMyText();

protected:
    engine::Ref<engine::Text> mytext;
};

}  // namespace velmora
