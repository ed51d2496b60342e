#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/GameServices.h"
#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "frontend/headless/HeadlessPlatform.h"
#include "support/TempDir.h"

namespace velmora::testing {

using testing_support::TempDir;

std::filesystem::path GameAssets();
// The level pack of three files with 5, 6 and 4 chapters.
std::filesystem::path ThreeFilePack();

// Writes text files below root, by relative path.
void WriteFiles(const std::filesystem::path& root, const std::map<std::string, std::string>& files);

struct GameSetup {
    std::vector<std::filesystem::path> packs = {};
    nlohmann::json prefs = nullptr;  // seeds the store when not null
    std::string systemLanguage = "en";
    std::filesystem::path assets = {};  // the game's real assets unless set
    bool devKeys = false;
    engine::Vec2 screen = {640, 1136};
    engine::HostActivity* host = nullptr;  // none unless given; outlives the game
    bool analytics = true;
};

// The game as a player's launch brings it up: the real scene layout, a temporary data
// folder, the headless platform. Its log keeps every error and warning line.
class Game {
public:
    explicit Game(GameSetup setup = {});
    ~Game();

    UIGameManager& manager();
    GameServices& services() { return GameServices::Of(engine()); }
    engine::Engine& engine() { return session_->engine(); }
    engine::Prefs& prefs() { return engine().prefs(); }
    const std::vector<std::string>& errors() const { return log_.errors(); }
    const std::vector<std::string>& warnings() const { return warnings_; }
    headless::HeadlessPlatform& platform() { return platform_; }
    const std::filesystem::path& dataDir() const { return data_.path(); }

    void Frames(int n);
    bool Restart();
    // The store as it is on disk.
    nlohmann::json PrefsFile() const;

private:
    TempDir data_;
    std::vector<std::string> warnings_;  // before the log that writes them
    engine::Log log_;
    headless::HeadlessPlatform platform_;
    std::unique_ptr<app::GameSession> session_;
};

// Flags of the loaded level data as "file.chapter" and "file.chapter.section" labels.
struct Flags {
    std::vector<std::string> openStages, openSections, solvedSections;
};
Flags CollectFlags(const UIGameManager& manager);

// The game screen's picture, which the tests tap and zoom.
inline const std::string kPicture = "Canvas/GamePanel/UI/GameImageMask/GameImage";

// The node at a scene path; a missing one fails the test with the path.
engine::Node& At(Game& game, const std::string& path);

// A tap at a point of a node (its centre unless given), through the normal hit test.
void TapAt(Game& game, const std::string& path, engine::Vec2 local = {0, 0});

// The label's text at a path, or "(no label)".
std::string TextAt(Game& game, const std::string& path);

template <class T>
T& On(Game& game, const std::string& path) {
    T* t = At(game, path).GetComponent<T>();
    if (!t) throw std::runtime_error("no " + std::string(T::kClassName) + " at " + path);
    return *t;
}

}  // namespace velmora::testing
