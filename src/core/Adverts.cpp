/*
 * Keeps the published advert service as a pair: a component reference that tells whether the owner
 * still exists, and the pointer handed out.
 */
#include "core/Adverts.h"

#include <stdexcept>

namespace velmora {

namespace {
engine::Ref<engine::Component> publisher;
Adverts* published = nullptr;
}  // namespace

Adverts& Adverts::Current() {
    if (!publisher.get() || !published) throw std::logic_error("the scene has no AdmobInterface");
    return *published;
}

void Adverts::Publish(engine::Component& owner, Adverts& adverts) {
    publisher = &owner;
    published = &adverts;
}

}  // namespace velmora
