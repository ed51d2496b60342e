#pragma once
#include <optional>
#include <string>

#include "core/BasePanel.h"
#include "core/Counters.h"
#include "core/GameEvents.h"
#include "core/GameServices.h"
#include "core/GameSound.h"
#include "core/LevelData.h"
#include "core/Links.h"
#include "core/PanelName.h"
#include "core/PanelRegistry.h"
#include "core/Progress.h"
#include "engine/Component.h"

namespace velmora {

// The game's central component: it loads the level data and moves the player on. Each
// concern is a part of its own: the panel registry, the level data, the position and
// progress, the sound, the counters and the links; screens reach them through it.
// Layouts, scripts and the host call its published methods by name.
class UIGameManager : public GameComponent {
    ENGINE_COMPONENT(UIGameManager)
public:
    using Position = velmora::Position;
    // The game's name in the interface language: the window's title.
    static constexpr const char* kGameTitleKey = "game_title";

    UIGameManager();
    ~UIGameManager() override;

    PanelRegistry& panels() { return panels_; }
    const PanelRegistry& panels() const { return panels_; }
    LevelData& levels() { return levels_; }
    const LevelData& levels() const { return levels_; }
    Progress& progress() { return progress_; }
    const Progress& progress() const { return progress_; }
    GameSound& sound() { return sound_; }
    const GameSound& sound() const { return sound_; }
    Counters& counters() { return counters_; }
    const Counters& counters() const { return counters_; }
    Links& links() { return links_; }
    const Links& links() const { return links_; }

    // What the screens hear of the game's moves; each screen subscribes to what it shows.
    // They outlive the scene, as the title label does.
    GameEvents& events() { return game().events; }

    // The content language ("Cn" or "En").
    const std::string& language() const { return language_; }
    // The configuration's count of the first file's chapters open from the start.
    int Openlevel() const { return Openlevel_; }
    // 1 once the player has been asked for a review.
    int isShow() const { return isShow_; }
    // Memory and store together.
    void MarkReviewAsked();
    // An answer was bought: the hint screen gives way to the solved screen (OpenAnswer).
    bool openAnswer() const { return openAnswer_; }
    void RequestAnswer() { openAnswer_ = true; }

    // Loads the level-data index and every file it lists, in the interface language.
    void Init();
    // Reloads the scene in the interface language now stored, the player kept where they
    // are: on the same puzzle, with the same screens open (a judgement under way is lost).
    void ReloadKeepingPlace(std::optional<engine::Vec2> mark = std::nullopt);

    // Published for layouts, scripts and the host.
    void Save();
    void OpenAnswer();
    void Open();
    void CloseConfig();
    void Share();
    void Comment();
    void GoWeb();
    void ChangeLaug();
    void UpdateJson();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(engine::Bindings& b);

private:
    PanelRegistry panels_;
    LevelData levels_;
    Progress progress_{*this, levels_, panels_};
    GameSound sound_{*this};
    Counters counters_{*this};
    Links links_{*this};
    std::string language_;
    int Openlevel_ = 0;
    int isShow_ = 0;
    bool openAnswer_ = false;
    // Taken up at the start of a scene a language switch reloaded, and done in its first frame.
    std::optional<SceneResume> resume_;
    void ResumePlace();
};

}  // namespace velmora
