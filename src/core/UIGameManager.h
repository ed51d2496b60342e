#pragma once
#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BasePanel.h"
#include "core/GameEvents.h"
#include "core/JsonData.h"
#include "core/PanelName.h"
#include "core/PanelNotFoundError.h"
#include "core/PanelTypeError.h"
#include "core/SectionData.h"
#include "core/StageConfigData.h"
#include "core/StageData.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

namespace velmora {

// The game's one central object: loads the level data, keeps the panel registry, the
// counters and the two positions (current and furthest), and moves the player on.
//
// Records handed out by the lookups and the current records are shared with the loaded
// level data, so raising a flag on them raises it in the data. A lookup that finds nothing
// gives a new empty record of its own, which is never added to the data.
//
// Each record handed out keeps the whole list it came from alive. The list is never
// cleared or appended to while anyone holds it (GameDataManager::ClearJsonData lets it go,
// Init copies a held list before loading), so a record stays valid across a language
// switch's reload for as long as it is held; it is then the old scene's, not the new one's.
class UIGameManager : public GameComponent {
    ENGINE_COMPONENT(UIGameManager)
public:
    UIGameManager();
    ~UIGameManager() override;

    std::optional<std::map<PanelName, engine::Ref<BasePanel>>> panelList;
    // Null while no index has been loaded; else the same list as GameDataManager's.
    std::shared_ptr<std::vector<JsonData>> jsonDataList;
    engine::Ref<engine::AudioSource> btnAudio;
    engine::Ref<engine::AudioSource> audioSource;
    // The sounds of a right and of a wrong answer.
    engine::Ref<engine::AudioSource> rightAudio;
    engine::Ref<engine::AudioSource> wrongAudio;
    std::shared_ptr<SectionData> currentSection;
    std::shared_ptr<StageData> currentStage;
    std::shared_ptr<JsonData> currentJson;
    std::string language;

    int maxJsonId = 0;
    int maxStageId = 0;
    int maxSectionId = 0;
    // Null while no index has been loaded.
    std::shared_ptr<StageConfigData> stageconfig;
    bool openAnswer = false;
    int isShow = 0;
    int naozi = 100;
    int tili = 100;
    int Openlevel = 0;

    // What the screens hear of the game's moves; each screen subscribes to what it shows.
    // They outlive the scene, as the title label does.
    GameEvents& events() { return game().events; }

    // Addresses the game hands to the browser.
    std::string storePage;
    std::string userAgreement;
    std::string privacyPolicy;

    // The current position. The setters clamp, carry over into the next chapter or file,
    // keep the furthest position up to date and refresh the screens showing the section.
    // A place in the content: file, chapter and section numbers, in play order.
    struct Position {
        int json = 0, stage = 0, section = 0;
        auto operator<=>(const Position&) const = default;
    };
    Position CurrentPosition() const { return {currentJsonId, currentStageId, currentSectionId}; }
    int CurrentJsonId() const { return currentJsonId; }
    void SetCurrentJsonId(int value);
    int CurrentStageId() const { return currentStageId; }
    void SetCurrentStageId(int value);
    int CurrentSectionId() const { return currentSectionId; }
    void SetCurrentSectionId(int value);

    // Loads the level-data index and every file it lists.
    void Init();

    // The panel registry. A name nobody registered raises PanelNotFoundError.
    void AddPanel(PanelName panel, BasePanel* basePanel);
    engine::Node& GetObj(PanelName panelName);
    template <class T>
    T& GetPanel(PanelName panelName) {
        BasePanel& panel = RegisteredPanel(panelName);
        if (auto* t = dynamic_cast<T*>(&panel)) return *t;
        throw PanelTypeError(panelName, panel.className(), T::kClassName);
    }
    // The registered screen, or null.
    BasePanel* FindPanel(PanelName panelName) const;
    void OpenPanel(PanelName panelName);
    void ClosePanel(PanelName panelName);

    std::shared_ptr<JsonData> GetJsonInfo(int jsonId) const;
    std::shared_ptr<StageData> GetStage(int stageId, int jsonId) const;
    std::shared_ptr<SectionData> GetSection(int sectionId, int stageId, int jsonId) const;
    // The chapter count of a file (the name is the level data's own); std::out_of_range for
    // a number the index has no entry for.
    int GetSectionNum(int stageId) const;

    void UpdateSection();
    void UpdateStage();
    void UpdateJson();

    void Save();
    void OpenAnswer();
    void Open();
    void CloseConfig();
    void Share();
    void Comment();
    void GoWeb();
    void ChangeLaug();
    // The music and the button sounds go silent or back to full together (the start menu's
    // and the settings screen's music switch); true when they are on now.
    bool ToggleSound();
    // The switch as the player left it, also in an earlier session.
    bool SoundOn() const;
    // The music player from now on, at the volume the player left it at.
    void HandOverMusicPlayer(engine::AudioSource& source);
    // Keeps the music volume for the next launch.
    void RememberMusicVolume(float volume);
    // The sound of a judged answer; nothing while the sound is switched off.
    void PlayAnswerSound(bool right);
    // The counters change only here: memory and store together, then the labels hear of it.
    // The sum stops at the ends of an int, as a counter read from the store may sit anywhere.
    void ChangeStamina(int by);
    void ChangeBrainPoints(int by);

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(engine::Bindings& b);

private:
    BasePanel& RegisteredPanel(PanelName panelName) const;
    void UpdatePersonData();
    void OpenLevel();
    void PlayEffect(engine::AudioSource* source);
    // Every section of the loaded data that a position can name.
    std::vector<Position> Puzzles() const;
    void ResumeAtAPuzzle(Position stored);

    int currentSectionId = 0;
    int currentStageId = 0;
    int currentJsonId = 0;
    // Stands in for the music player until the screen adaptation hands over the real one.
    std::unique_ptr<engine::AudioSource> placeholderAudio_;
};

}  // namespace velmora
