/*
 * Runs a whole game inside a test, on a temporary data folder and a headless platform. The
 * constructor writes the wanted preferences, fills the engine options and starts a session; time
 * then moves only when a test asks for frames. The free functions work on that running game: they
 * find nodes by scene path, tap them through the camera and touch input, and turn level flags into
 * labels that are easy to compare.
 */
#include "unit/game/GameHarness.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace velmora::testing {

std::filesystem::path GameAssets() { return VELMORA_ASSETS; }

std::filesystem::path ThreeFilePack() { return std::filesystem::path(VELMORA_FIXTURES) / "levels" / "three"; }

void WriteFiles(const std::filesystem::path& root, const std::map<std::string, std::string>& files) {
    for (const auto& [relative, text] : files) {
        std::filesystem::path file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next step.
        std::ofstream(file, std::ios::binary) << text;
    }
}

Game::Game(GameSetup setup)
    : log_([this](engine::LogLevel level, std::string_view line) {
          // Only warnings are gathered here; errors() reads the log's own list.
          if (level == engine::LogLevel::Warning) warnings_.emplace_back(line);
      }),
      platform_(setup.systemLanguage, setup.screen) {
    // Must precede the session, which is given this folder. Null preferences leave it without a
    // prefs.json.
    if (!setup.prefs.is_null()) WriteFiles(data_.path(), {{"prefs.json", setup.prefs.dump()}});
    engine::EngineOptions options;
    options.assets = setup.assets.empty() ? GameAssets() : setup.assets;
    options.packs = setup.packs;
    options.dataDir = data_.path();
    options.seed = 1;
    options.devKeys = setup.devKeys;
    options.host = setup.host;
    options.analytics = setup.analytics;
    session_ = std::make_unique<app::GameSession>(options, log_, platform_);
    if (!session_->Start()) throw std::runtime_error("the scene layout did not load");
}

// The session ends while the log, platform and data folder it was given still exist.
Game::~Game() { session_.reset(); }

UIGameManager& Game::manager() { return services().manager(); }

void Game::Frames(int n) {
    for (int i = 0; i < n; ++i) engine().RunFrame(1.f / 60);
}

bool Game::Restart() { return session_->Restart(); }

nlohmann::json Game::PrefsFile() const {
    std::ifstream in(data_.path() / "prefs.json");
    // No file yet gives a JSON null, while a malformed one throws from parse.
    if (!in) return nullptr;
    return nlohmann::json::parse(in);
}

Flags CollectFlags(const UIGameManager& manager) {
    Flags flags;
    if (!manager.levels().jsonDataList) return flags;
    for (size_t f = 0; f < manager.levels().jsonDataList->size(); ++f)
        for (const StageData& stage : (*manager.levels().jsonDataList)[f].stage) {
            // The file number is the list position plus one, but chapter and section use their own
            // ids: section 3 of chapter 2 in the first file is "1.2.3".
            const std::string at = std::to_string(f + 1) + "." + std::to_string(stage.stageId);
            if (stage.isStageOpen) flags.openStages.push_back(at);
            for (const SectionData& s : stage.section) {
                const std::string label = at + "." + std::to_string(s.sectionId);
                if (s.isSectionOpen) flags.openSections.push_back(label);
                if (s.isPrefect) flags.solvedSections.push_back(label);
            }
        }
    return flags;
}

engine::Node& At(Game& game, const std::string& path) {
    engine::Node* n = game.engine().scene().Find(path);
    if (!n) throw std::runtime_error("no node " + path);
    return *n;
}

void TapAt(Game& game, const std::string& path, engine::Vec2 local) {
    // Worked out once, so the release lands on the same screen point even if the node moves in
    // between.
    engine::Vec2 screen = game.engine().camera().WorldToScreen(At(game, path).LocalToWorld(local));
    game.engine().input().SetTouch(0, engine::TouchPhase::Began, screen);
    // The press needs a frame of its own, or the Ended phase would replace Began on touch 0 before
    // the game saw it.
    game.Frames(1);
    game.engine().input().SetTouch(0, engine::TouchPhase::Ended, screen);
    game.Frames(1);
}

std::string TextAt(Game& game, const std::string& path) {
    auto* t = At(game, path).GetComponent<engine::Text>();
    return t ? t->text() : "(no label)";
}

}  // namespace velmora::testing
