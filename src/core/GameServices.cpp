/*
 * Makes the engine's shared set on first request and hands out the scene's manager and advert
 * service from it. Both are held through references that read null once their component is gone,
 * so each lookup checks again. The manager and advert getters throw, while FindManager lets a
 * caller cope with there being none.
 */
#include "core/GameServices.h"

#include <stdexcept>

#include "core/Adverts.h"
#include "core/UIGameManager.h"
#include "engine/Engine.h"

namespace velmora {

GameServices& GameServices::Of(engine::Engine& e) {
    GameServices* kept = e.Kept<GameServices>();
    if (kept) return *kept;
    GameServices& made = e.Keep<GameServices>();
    made.data.log = &e.log();
    return made;
}

UIGameManager& GameServices::manager() const {
    UIGameManager* m = manager_.get();
    if (!m) throw std::logic_error("the scene has no game manager");
    return *m;
}

UIGameManager* GameServices::FindManager() const { return manager_.get(); }

void GameServices::SetManager(UIGameManager& manager) { manager_ = &manager; }

Adverts& GameServices::adverts() const {
    // adverts_ is a plain pointer and can't tell when its object has gone, so the owner's
    // reference answers for it.
    if (!advertsOwner_.get() || !adverts_) throw std::logic_error("the scene has no AdmobInterface");
    return *adverts_;
}

void GameServices::SetAdverts(engine::Component& owner, Adverts& adverts) {
    advertsOwner_ = &owner;
    adverts_ = &adverts;
}

bool GameServices::TakeOnly(engine::Component& c) {
    // A class name seen for the first time gets an empty entry, which counts as no live holder.
    engine::Ref<engine::Component>& holder = only_[std::string(c.className())];
    if (engine::Component* live = holder.get()) return live == &c;
    holder = &c;
    return true;
}

GameServices& GameComponent::game() const {
    if (!game_) game_ = &GameServices::Of(engine());
    return *game_;
}

}  // namespace velmora
