/*
 * Switches the notNet notice off periodically, from an endless routine begun in Start.
 */
#include "services/Inter.h"

#include "engine/FieldValue.h"

namespace velmora {

void Inter::Describe(engine::Bindings& b) { b.Field("notNet", &Inter::notNet); }

void Inter::Start() { StartCoroutine(Refresh(), "Refresh"); }

engine::Routine Inter::Refresh() {
    for (;;) {
        co_await engine::WaitSeconds{kPeriod};
        // A notice raised between two wakes stays up until the next one.
        if (engine::Node* notice = notNet.get(); notice && notice->activeInHierarchy()) notice->SetActive(false);
    }
}

}  // namespace velmora
