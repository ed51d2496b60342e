#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "core/GameDataManager.h"
#include "core/GameEvents.h"
#include "core/LevelData.h"
#include "core/LocalizationManager.h"
#include "core/PanelName.h"
#include "engine/Component.h"

namespace engine {
class Engine;
}

namespace velmora {

class Adverts;
class UIGameManager;

// Where the player was when a language switch reloaded the scene: the reloaded one puts
// them back there, the screens they had open shown again in the new language.
struct SceneResume {
    Position position;
    std::vector<PanelName> shown;
    std::optional<engine::Vec2> mark;  // set on the puzzle picture and not yet answered with
};

// What the game's components share, one set per engine (the engine keeps it, so it outlives
// scene reloads and ends with the engine): the interface texts, the parsed level data, the
// notifications, and the scene's game manager and advert service, which put themselves
// here as they wake. A component reaches it through its own engine, never through a
// process-wide static.
class GameServices {
public:
    // The engine's set, made on first use.
    static GameServices& Of(engine::Engine& e);

    LocalizationManager texts;
    GameDataManager data;
    GameEvents events;
    // Set by a language switch for the scene it reloads, which takes it up.
    std::optional<SceneResume> resume;

    // The game manager of the current scene; std::logic_error when the scene has none.
    UIGameManager& manager() const;
    // The same, or null.
    UIGameManager* FindManager() const;
    void SetManager(UIGameManager& manager);

    // The scene's advert service; std::logic_error when there is none.
    Adverts& adverts() const;
    // owner is the component that implements adverts; once it is gone there is none.
    void SetAdverts(engine::Component& owner, Adverts& adverts);

    // For a component of which one lives per engine: true when c is that one (it is now,
    // when none is alive), false when another one is.
    bool TakeOnly(engine::Component& c);

private:
    engine::Ref<UIGameManager> manager_;
    engine::Ref<engine::Component> advertsOwner_;
    Adverts* adverts_ = nullptr;
    std::map<std::string, engine::Ref<engine::Component>, std::less<>> only_;
};

// A component of the game: it takes the shared set from its own engine the first time it
// needs it and keeps it, as it outlives the component.
class GameComponent : public engine::Component {
protected:
    GameServices& game() const;
    UIGameManager& manager() const { return game().manager(); }
    Adverts& adverts() const { return game().adverts(); }
    LocalizationManager& texts() const { return game().texts; }

private:
    mutable GameServices* game_ = nullptr;
};

}  // namespace velmora
