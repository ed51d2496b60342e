#include "core/OpenFailedToast.h"

#include "core/Adverts.h"
#include "core/GameServices.h"
#include "engine/Engine.h"

namespace velmora {

void ToastFailedOpens(engine::Component& owner) {
    // The platform has logged the address and why.
    GameServices& game = GameServices::Of(owner.engine());
    owner.engine().OnOpenFailed([alive = engine::Ref<engine::Component>(&owner), &game](const std::string&) {
        if (!alive.get()) return;
        game.adverts().MakeToast(game.texts.Text(kOpenFailedToastKey));
    });
}

}  // namespace velmora
