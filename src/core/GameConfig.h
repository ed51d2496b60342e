#pragma once
#include <string>

namespace engine {
class Log;
class Resources;
}  // namespace engine

namespace velmora {

// The game's configuration values, from the assets' "config" resource. The defaults here
// only stand in when that file is missing or broken, which is logged.
struct GameConfig {
    int tili = 100;
    int naozi = 100;
    int Openlevel = 0;
    std::string storePage = "https://velmora.example/store";
    std::string userAgreement = "https://velmora.example/terms";
    std::string privacyPolicy = "https://velmora.example/privacy";

    static constexpr const char* kResourcePath = "config";
    static GameConfig Load(const engine::Resources& resources, engine::Log& log);
};

}  // namespace velmora
