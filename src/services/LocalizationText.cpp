/*
 * Reads the label's text as a key and overwrites it, so the key is lost after one run.
 */
#include "services/LocalizationText.h"

#include "engine/Node.h"
#include "engine/Widgets.h"
#include "core/LocalizationManager.h"

namespace velmora {

void LocalizationText::Start() {
    auto* label = node().GetComponent<engine::Text>();
    if (!label) return;
    label->SetText(texts().GetValue(label->text()).value_or(std::string()));
}

}  // namespace velmora
