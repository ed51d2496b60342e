#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {
class ComponentRegistry;
class Engine;
}

namespace velmora {

// The scene layout a launch loads.
inline constexpr std::string_view kSceneLayout = "Layout/Main";

// Registers every game component class with the layout loader.
void RegisterComponents(engine::ComponentRegistry& registry);

// The game's state for the script runner's `state` command: {} until a game manager exists.
nlohmann::json StateJson(engine::Engine& e);

}  // namespace velmora
