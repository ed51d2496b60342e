#include "core/OpenFailedToast.h"

#include "core/Adverts.h"
#include "core/LocalizationManager.h"
#include "engine/Engine.h"

namespace velmora {

void ToastFailedOpens(engine::Component& owner) {
    // The platform has logged the address and why.
    owner.engine().OnOpenFailed([alive = engine::Ref<engine::Component>(&owner)](const std::string&) {
        if (!alive.get()) return;
        Adverts::Current().MakeToast(LocalizationManager::GetInstance().Text(kOpenFailedToastKey));
    });
}

}  // namespace velmora
