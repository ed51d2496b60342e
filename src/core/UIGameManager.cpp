#include "core/UIGameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/GameConfig.h"
#include "core/GameDataManager.h"
#include "core/OpenFailedToast.h"
#include "core/PersonData.h"
#include "engine/Engine.h"
#include "core/LocalizationManager.h"

namespace velmora {

namespace {
constexpr const char* kIndexPath = "Json/StageNum/StageConfig";
constexpr int kSectionsPerStage = 4;
constexpr int kMaxId = std::numeric_limits<int>::max();
// The store keeps integers only: the music volume goes in thousandths.
constexpr int kVolumeSteps = 1000;
}  // namespace

engine::Ref<UIGameManager> UIGameManager::_instance;

UIGameManager::UIGameManager()
    : currentSection(std::make_shared<SectionData>()),
      currentStage(std::make_shared<StageData>()),
      currentJson(std::make_shared<JsonData>()),
      placeholderAudio_(std::make_unique<engine::AudioSource>()) {}

UIGameManager::~UIGameManager() = default;

UIGameManager& UIGameManager::Current() {
    UIGameManager* manager = _instance.get();
    if (!manager) throw std::logic_error("the scene has no game manager");
    return *manager;
}

void UIGameManager::Describe(engine::Bindings& b) {
    b.Method("Save", &UIGameManager::Save);
    b.Method("OpenAnswer", &UIGameManager::OpenAnswer);
    b.Method("Open", &UIGameManager::Open);
    b.Method("CloseConfig", &UIGameManager::CloseConfig);
    b.Method("Share", &UIGameManager::Share);
    b.Method("Comment", &UIGameManager::Comment);
    b.Method("GoWeb", &UIGameManager::GoWeb);
    b.Method("ChangeLaug", &UIGameManager::ChangeLaug);
    b.Method("UpdateJson", &UIGameManager::UpdateJson);
}

// ---- lifecycle ----

void UIGameManager::Awake() {
    if (_instance.get() && _instance.get() != this) {
        Destroy();
        return;
    }
    _instance = this;

    GameConfig config = GameConfig::Load(engine().resources(), engine().log());
    tili = config.tili;
    naozi = config.naozi;
    Openlevel = config.Openlevel;
    storePage = config.storePage;
    userAgreement = config.userAgreement;
    privacyPolicy = config.privacyPolicy;

    std::string stored = engine().prefs().GetString(PersonData::contentLanguage);
    if (!stored.empty()) {
        language = stored;
    } else {
        auto system = engine().platform().systemLanguage();
        language = system == engine::SystemLanguage::Chinese || system == engine::SystemLanguage::ChineseSimplified
                       ? "Cn"
                       : "En";
    }

    Init();
    LocalizationManager::GetInstance().Init();
}

void UIGameManager::Start() {
    engine::Prefs& prefs = engine().prefs();
    if (prefs.GetInt(PersonData::countersSeeded) == 0) {
        prefs.SetInt(PersonData::countersSeeded, 1);
        prefs.SetInt(PersonData::stamina, tili);
        prefs.SetInt(PersonData::brainPoints, naozi);
    }
    tili = prefs.GetInt(PersonData::stamina);
    naozi = prefs.GetInt(PersonData::brainPoints);

    engine::Node* buttonSound = engine().scene().FindByName("PlayButtonAudio");
    btnAudio = buttonSound ? buttonSound->GetComponent<engine::AudioSource>() : nullptr;
    if (!btnAudio) engine().log().Error("the scene has no PlayButtonAudio with an AudioSource");
    // The switch leaves the buttons silent or at full volume; the music's volume comes with
    // the music player.
    if (btnAudio && prefs.HasKey(PersonData::soundOn)) btnAudio->volume = SoundOn() ? 1.f : 0.f;
    audioSource = placeholderAudio_.get();
    auto effect = [this](const char* name) -> engine::AudioSource* {
        engine::Node* n = engine().scene().FindByName(name);
        engine::AudioSource* source = n ? n->GetComponent<engine::AudioSource>() : nullptr;
        if (!source) engine().log().Error(std::string("the scene has no ") + name + " with an AudioSource");
        return source;
    };
    rightAudio = effect("RightAudio");
    wrongAudio = effect("WrongAudio");
    ToastFailedOpens(*this);
    // Every press of a button taps, wherever the button is.
    engine::Ref<UIGameManager> self(this);
    engine().events().buttonClicked = [self] {
        if (UIGameManager* m = self.get()) m->PlayEffect(m->btnAudio.get());
    };

    UpdatePersonData();
    OpenLevel();

    events_->fileEntered.Emit();
    events_->chapterEntered.Emit();
}

void UIGameManager::Update() {
    // Wiping the whole store from one stray key press is for developers only.
    if (engine().options().devKeys && engine().input().GetKeyDown(engine::Key::D)) engine().prefs().DeleteAll();
}

bool UIGameManager::ToggleSound() {
    engine::AudioSource* musicPlayer = audioSource.get();
    engine::AudioSource* buttons = btnAudio.get();
    const bool silent = (!musicPlayer || musicPlayer->volume <= 0) && (!buttons || buttons->volume <= 0);
    const float volume = silent ? 1.f : 0.f;
    if (musicPlayer) musicPlayer->volume = volume;
    if (buttons) buttons->volume = volume;
    engine().prefs().SetInt(PersonData::soundOn, silent ? 1 : 0);
    RememberMusicVolume(volume);
    return silent;
}

void UIGameManager::PlayAnswerSound(bool right) { PlayEffect((right ? rightAudio : wrongAudio).get()); }

// The switch silences the buttons by their volume; the answer sounds keep theirs.
void UIGameManager::PlayEffect(engine::AudioSource* source) {
    if (!source || !SoundOn() || source->volume <= 0) return;
    source->Play();
}

bool UIGameManager::SoundOn() const { return engine().prefs().GetInt(PersonData::soundOn, 1) != 0; }

void UIGameManager::HandOverMusicPlayer(engine::AudioSource& source) {
    audioSource = &source;
    engine::Prefs& prefs = engine().prefs();
    if (prefs.HasKey(PersonData::musicVolume))
        source.volume = std::clamp(prefs.GetInt(PersonData::musicVolume), 0, kVolumeSteps) / float(kVolumeSteps);
}

void UIGameManager::RememberMusicVolume(float volume) {
    const int steps = static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * kVolumeSteps));
    engine::Prefs& prefs = engine().prefs();
    if (!prefs.HasKey(PersonData::musicVolume) || prefs.GetInt(PersonData::musicVolume) != steps)
        prefs.SetInt(PersonData::musicVolume, steps);
}

namespace {
int SaturatingAdd(int count, int by) {
    if (by > 0 && count > kMaxId - by) return kMaxId;
    if (by < 0 && count < std::numeric_limits<int>::min() - by) return std::numeric_limits<int>::min();
    return count + by;
}
}  // namespace

void UIGameManager::ChangeStamina(int by) {
    tili = SaturatingAdd(tili, by);
    engine().prefs().SetInt(PersonData::stamina, tili);
    events_->staminaChanged.Emit(tili);
}

void UIGameManager::ChangeBrainPoints(int by) {
    naozi = SaturatingAdd(naozi, by);
    engine().prefs().SetInt(PersonData::brainPoints, naozi);
    events_->brainPointsChanged.Emit(naozi);
}

// ---- loading ----

void UIGameManager::Init() {
    GameDataManager& data = GameDataManager::Instance();
    engine::Resources& resources = engine().resources();
    // Without a playable file the start menu still shows, with no chapters; say why once.
    auto nothingToPlay = [this](const std::string& why) {
        engine().log().Error("no level data to play (" + why + "); the start menu shows no chapters");
    };
    // Records handed out point into the list; appending could move them. A list someone
    // still holds (a previous scene's manager, a record kept from it) is copied first and
    // left to its holders.
    if (data.jsonDataList.use_count() > 1)
        data.jsonDataList = std::make_shared<std::vector<JsonData>>(*data.jsonDataList);
    if (data.UpdateStageNum(resources.LoadText(kIndexPath, engine::ResourceKind::LevelData), kIndexPath) == 0) {
        engine().log().Error("文件不存在");
        nothingToPlay(std::string(kIndexPath) + " is missing, empty or unreadable");
        return;
    }
    stageconfig = data.stageConfig;

    const int entries = static_cast<int>(stageconfig->stage.size());
    if (stageconfig->stageNum > entries)
        engine().log().Error(std::string(kIndexPath) + ": stageNum is " + std::to_string(stageconfig->stageNum) +
                             " but the index lists " + std::to_string(entries) + " files; loading those");
    const int count = std::min(stageconfig->stageNum, entries);
    for (int i = 0; i < count; ++i) {
        const std::string& path = stageconfig->stage[static_cast<size_t>(i)].CnStagePath;
        auto text = resources.LoadText(path, engine::ResourceKind::LevelData);
        if (!text)
            engine().log().Warning(std::string(kIndexPath) + ": file " + std::to_string(i + 1) + " (" + path +
                                   ") not found; skipped");
        if (data.UpdateData(text, path) == 0) continue;
        const JsonData& loaded = data.jsonDataList->back();
        if (loaded.stage.empty()) engine().log().Warning(path + ": no chapters; the file has nothing to play");
        for (const StageData& chapter : loaded.stage)
            if (chapter.section.empty())
                engine().log().Warning(path + ": chapter " + std::to_string(chapter.stageId) +
                                       " has no sections; it has nothing to play");
    }
    jsonDataList = data.jsonDataList;
    if (jsonDataList->empty())
        nothingToPlay(std::string(kIndexPath) + " lists " + std::to_string(count < 0 ? 0 : count) +
                      " files to play and none of them loaded");
}

// ---- progress ----

void UIGameManager::UpdatePersonData() {
    engine::Prefs& prefs = engine().prefs();
    auto atLeastOne = [](int v) { return v == 0 ? 1 : v; };
    maxJsonId = atLeastOne(prefs.GetInt(PersonData::maxJsonId, 1));
    maxStageId = atLeastOne(prefs.GetInt(PersonData::maxStageId, 1));
    maxSectionId = atLeastOne(prefs.GetInt(PersonData::maxSectionId, 1));
    isShow = prefs.GetInt(PersonData::isShow);
    const int json = prefs.GetInt(PersonData::CurrentJsonId);
    const int stage = prefs.GetInt(PersonData::CurrentStageId);
    const int section = prefs.GetInt(PersonData::CurrentSectionId);
    // The chapter count of the file is needed to place the chapter; a file the index has no
    // entry for is placed by ResumeAtAPuzzle alone.
    const int entries = stageconfig ? static_cast<int>(stageconfig->stage.size()) : 0;
    const bool indexed = std::max(json, 1) <= entries;
    if (indexed) {
        SetCurrentJsonId(json);
        SetCurrentStageId(stage);
        SetCurrentSectionId(section);
    }
    ResumeAtAPuzzle(indexed ? Position{currentJsonId, currentStageId, currentSectionId}
                            : Position{json, stage, section});
}

std::vector<UIGameManager::Position> UIGameManager::Puzzles() const {
    std::vector<Position> out;
    const int entries = stageconfig ? static_cast<int>(stageconfig->stage.size()) : 0;
    const int files = jsonDataList ? std::min(static_cast<int>(jsonDataList->size()), entries) : 0;
    for (int f = 1; f <= files; ++f) {
        const int chapters = GetSectionNum(f);
        for (const StageData& chapter : (*jsonDataList)[static_cast<size_t>(f - 1)].stage) {
            if (chapter.stageId < 1 || chapter.stageId > chapters) continue;
            for (const SectionData& s : chapter.section)
                if (s.sectionId >= 1 && s.sectionId <= kSectionsPerStage)
                    out.push_back({f, chapter.stageId, s.sectionId});
        }
    }
    return out;
}

void UIGameManager::ResumeAtAPuzzle(Position stored) {
    const std::vector<Position> puzzles = Puzzles();
    auto text = [](const Position& p) {
        return std::to_string(p.json) + "." + std::to_string(p.stage) + "." + std::to_string(p.section);
    };
    if (std::find(puzzles.begin(), puzzles.end(), stored) != puzzles.end()) return;
    if (puzzles.empty()) {
        // Left unplaced, Save keeps the stored progress.
        if (currentJsonId < 1)
            engine().log().Warning("the saved position " + text(stored) + " is not resumed: there is nothing to play");
        return;
    }
    // The content changed under the store (a shorter file, a file gone): the last puzzle
    // before the stored position, else the first, rather than an empty one.
    Position target = *std::min_element(puzzles.begin(), puzzles.end());
    for (const Position& p : puzzles)
        if (p <= stored && target < p) target = p;
    engine().log().Warning("the saved position " + text(stored) + " is not in the level data; resuming at " +
                           text(target));
    SetCurrentJsonId(target.json);
    SetCurrentStageId(target.stage);
    SetCurrentSectionId(target.section);
}

void UIGameManager::SetCurrentJsonId(int value) {
    if (value < 2) value = 1;
    currentJsonId = value;
    currentJson = GetJsonInfo(value);
    if (currentJsonId > maxJsonId) {
        maxJsonId = currentJsonId;
        maxStageId = 1;
    }
}

void UIGameManager::SetCurrentStageId(int value) {
    const int stages = GetSectionNum(currentJsonId);
    if (value < 2) value = 1;
    if (value > stages) {
        // Leaving file 1 counts one more section; leaving any later file does not.
        if (currentJsonId == 1) {
            if (maxSectionId < kMaxId)
                ++maxSectionId;
            else
                engine().log().Warning("the furthest section number is at its limit; it stays there");
        }
        // No overflow: GetSectionNum found an index entry for currentJsonId.
        SetCurrentJsonId(currentJsonId + 1);
        events_->fileEntered.Emit();
        value = 1;
    }
    currentStageId = value;
    UpdateStage();
    if (currentStageId > maxStageId && currentJsonId == maxJsonId) {
        maxStageId = currentStageId;
        maxSectionId = 1;
    }
}

void UIGameManager::SetCurrentSectionId(int value) {
    if (value < 2) value = 1;
    if (value > kSectionsPerStage) {
        // A file of the index may claim as many chapters as an int holds.
        if (currentStageId == kMaxId)
            engine().log().Warning("chapter " + std::to_string(kMaxId) + " has no next chapter; staying in it");
        SetCurrentStageId(currentStageId == kMaxId ? kMaxId : currentStageId + 1);
        currentStage->isStageOpen = true;
        if (!currentStage->section.empty()) currentStage->section.front().isSectionOpen = true;
        events_->chapterEntered.Emit();
        OpenPanel(PanelName::StageStrart);
        value = 1;
    }
    currentSectionId = value;
    UpdateSection();
    if (currentSectionId > maxSectionId && currentStageId == maxStageId) maxSectionId = currentSectionId;
}

void UIGameManager::Save() {
    // The setters never leave a 0: a 0 is a position that the start did not establish, and
    // writing it would replace the player's stored progress.
    if (currentJsonId < 1 || currentStageId < 1 || currentSectionId < 1) {
        engine().log().Warning("no position to save (" + std::to_string(currentJsonId) + "." +
                               std::to_string(currentStageId) + "." + std::to_string(currentSectionId) +
                               "); the stored progress is kept");
        return;
    }
    engine::Prefs& prefs = engine().prefs();
    prefs.SetInt(PersonData::CurrentJsonId, currentJsonId);
    prefs.SetInt(PersonData::CurrentStageId, currentStageId);
    prefs.SetInt(PersonData::CurrentSectionId, currentSectionId);
    prefs.SetInt(PersonData::maxJsonId, maxJsonId);
    prefs.SetInt(PersonData::maxStageId, maxStageId);
    prefs.SetInt(PersonData::maxSectionId, maxSectionId);
}

// ---- lookups and refreshes ----

std::shared_ptr<JsonData> UIGameManager::GetJsonInfo(int jsonId) const {
    if (!jsonDataList || jsonId < 1 || jsonId > static_cast<int>(jsonDataList->size()))
        return std::make_shared<JsonData>();
    return std::shared_ptr<JsonData>(jsonDataList, &(*jsonDataList)[static_cast<size_t>(jsonId - 1)]);
}

std::shared_ptr<StageData> UIGameManager::GetStage(int stageId, int jsonId) const {
    std::shared_ptr<JsonData> file = GetJsonInfo(jsonId);
    for (StageData& stage : file->stage)
        if (stage.stageId == stageId) return std::shared_ptr<StageData>(file, &stage);
    return std::make_shared<StageData>();
}

std::shared_ptr<SectionData> UIGameManager::GetSection(int sectionId, int stageId, int jsonId) const {
    std::shared_ptr<StageData> stage = GetStage(stageId, jsonId);
    for (SectionData& section : stage->section)
        if (section.sectionId == sectionId) return std::shared_ptr<SectionData>(stage, &section);
    return std::make_shared<SectionData>();
}

int UIGameManager::GetSectionNum(int stageId) const {
    const int entries = stageconfig ? static_cast<int>(stageconfig->stage.size()) : 0;
    if (stageId < 1 || stageId > entries)
        throw std::out_of_range("GetSectionNum: file " + std::to_string(stageId) + " has no entry in the index (" +
                                std::to_string(entries) + " entries)");
    return stageconfig->stage[static_cast<size_t>(stageId - 1)].sectionNum;
}

void UIGameManager::UpdateSection() {
    currentSection = GetSection(currentSectionId, currentStageId, currentJsonId);
    events_->sectionChanged.Emit();
}

void UIGameManager::UpdateStage() {
    currentStage = GetStage(currentStageId, currentJsonId);
    events_->stageChanged.Emit();
}

void UIGameManager::UpdateJson() { currentJson = GetJsonInfo(currentJsonId); }

// ---- unlocking ----

void UIGameManager::OpenLevel() {
    if (!jsonDataList) return;
    const bool over = engine().prefs().HasKey(PersonData::Over);
    auto openSolved = [](StageData& stage) {
        stage.isStageOpen = true;
        for (SectionData& s : stage.section) s.isSectionOpen = s.isPrefect = true;
    };
    for (size_t i = 0; i < jsonDataList->size(); ++i) {
        const int file = static_cast<int>(i) + 1;
        JsonData& json = (*jsonDataList)[i];
        if (file < maxJsonId) {
            for (StageData& stage : json.stage) openSolved(stage);
        } else if (file == maxJsonId) {
            for (StageData& stage : json.stage) {
                if (stage.stageId < maxStageId) {
                    openSolved(stage);
                } else if (stage.stageId == maxStageId) {
                    stage.isStageOpen = true;
                    for (SectionData& s : stage.section) {
                        if (s.sectionId > maxSectionId) break;
                        s.isSectionOpen = true;
                        if (s.sectionId < maxSectionId || over) s.isPrefect = true;
                    }
                }
            }
        } else {
            break;
        }
    }
    if (jsonDataList->empty()) return;
    for (StageData& stage : jsonDataList->front().stage) {
        if (stage.stageId > Openlevel) break;
        stage.isStageOpen = true;
        for (SectionData& s : stage.section) s.isSectionOpen = true;
    }
}

void UIGameManager::Open() {
    if (!jsonDataList) return;
    for (JsonData& json : *jsonDataList)
        for (StageData& stage : json.stage) {
            stage.isStageOpen = true;
            for (SectionData& s : stage.section) s.isSectionOpen = true;
        }
}

// ---- pending request and small operations ----

void UIGameManager::OpenAnswer() {
    if (!openAnswer) return;
    ClosePanel(PanelName::HintPanel);
    OpenPanel(PanelName::SolvePanel);
    openAnswer = false;
}

void UIGameManager::CloseConfig() { ClosePanel(PanelName::ConfigPanel); }

void UIGameManager::Share() {}

void UIGameManager::Comment() {
    engine().platform().OpenURL(storePage);
    engine().log().Debug("这里是安卓设备");
}

void UIGameManager::GoWeb() { engine().platform().OpenURL(storePage); }

void UIGameManager::ChangeLaug() { StartCoroutine(LocalizationManager::GetInstance().Read()); }

// ---- registry ----

void UIGameManager::AddPanel(PanelName panel, BasePanel* basePanel) {
    if (!panelList) panelList.emplace();
    auto it = panelList->find(panel);
    if (it != panelList->end() && it->second) return;
    (*panelList)[panel] = basePanel;
}

BasePanel& UIGameManager::RegisteredPanel(PanelName panelName) const {
    if (panelList) {
        auto it = panelList->find(panelName);
        if (it != panelList->end())
            if (BasePanel* panel = it->second.get()) return *panel;
    }
    throw PanelNotFoundError(panelName);
}

engine::Node& UIGameManager::GetObj(PanelName panelName) { return RegisteredPanel(panelName).node(); }

void UIGameManager::OpenPanel(PanelName panelName) { RegisteredPanel(panelName).Show(); }

void UIGameManager::ClosePanel(PanelName panelName) { RegisteredPanel(panelName).Hide(); }

}  // namespace velmora
