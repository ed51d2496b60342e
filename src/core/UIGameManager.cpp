#include "core/UIGameManager.h"

#include "core/GameConfig.h"
#include "core/OpenFailedToast.h"
#include "core/PersonData.h"
#include "engine/Engine.h"

namespace velmora {

UIGameManager::UIGameManager() = default;

UIGameManager::~UIGameManager() = default;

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
    if (UIGameManager* live = game().FindManager(); live && live != this) {
        Destroy();
        return;
    }
    game().SetManager(*this);

    GameConfig config = GameConfig::Load(engine().resources(), engine().log());
    counters_.Configure(config.tili, config.naozi);
    Openlevel_ = config.Openlevel;
    links_.storePage = config.storePage;
    links_.userAgreement = config.userAgreement;
    links_.privacyPolicy = config.privacyPolicy;

    std::string stored = engine().prefs().GetString(PersonData::contentLanguage);
    if (!stored.empty()) {
        language_ = stored;
    } else {
        const auto system = engine().platform().systemLanguage();
        const bool chinese = LocalizationManager::GetLanguage(system) == LocalizationManager::chinese;
        language_ = chinese ? "Cn" : "En";
    }

    // The level data is read in the interface language.
    game().texts.Init(engine());
    Init();
}

void UIGameManager::Start() {
    // Each scene's manager, so the title follows a language switch (a reload).
    engine().platform().SetTitle(texts().Text(kGameTitleKey));
    counters_.Restore();
    sound_.Start();
    isShow_ = engine().prefs().GetInt(PersonData::isShow);
    progress_.Restore();
    // A language switch keeps the puzzle: a position names the same one in every language.
    if (game().resume) {
        resume_ = std::move(game().resume);
        game().resume.reset();
        const Position p = resume_->position;
        if (p.json >= 1 && p.json <= levels_.IndexEntries()) {
            progress_.SetCurrentJsonId(p.json);
            progress_.SetCurrentStageId(p.stage);
            progress_.SetCurrentSectionId(p.section);
        }
    }
    progress_.OpenLevel(Openlevel_);

    ToastFailedOpens(*this);

    events().fileEntered.Emit();
    events().chapterEntered.Emit();
}

void UIGameManager::Update() {
    // Every screen has registered by the first frame of the scene.
    if (resume_) ResumePlace();
    // Wiping the whole store from one stray key press is for developers only.
    if (engine().options().devKeys && engine().input().GetKeyDown(engine::Key::D)) engine().prefs().DeleteAll();
}

void UIGameManager::Init() {
    levels_.Load(game().data, engine().resources(), engine().log(), game().texts.language);
}

void UIGameManager::ReloadKeepingPlace(std::optional<engine::Vec2> mark) {
    SceneResume resume{progress_.CurrentPosition(), {}, mark};
    if (panels_.panelList)
        for (const auto& [name, panel] : *panels_.panelList)
            if (name != PanelName::StartImage && panels_.IsShown(name)) resume.shown.push_back(name);
    game().resume = std::move(resume);
    // The reloaded game manager loads every level-data file again, in the new language.
    game().data.ClearJsonData();
    engine().LoadScene(engine().sceneName());
}

void UIGameManager::ResumePlace() {
    const SceneResume resume = std::move(*resume_);
    resume_.reset();
    // No start picture and no start menu: the player goes on where they were.
    if (BasePanel* start = panels_.FindPanel(PanelName::StartImage)) {
        start->Hide();
        start->node().SetActive(false);
    }
    for (PanelName name : resume.shown)
        if (panels_.FindPanel(name)) panels_.OpenPanel(name);
    if (resume.mark) events().markKept.Emit(*resume.mark);
}

void UIGameManager::MarkReviewAsked() {
    isShow_ = 1;
    engine().prefs().SetInt(PersonData::isShow, 1);
}

// ---- published ----

void UIGameManager::Save() { progress_.Save(); }

void UIGameManager::OpenAnswer() {
    if (!openAnswer_) return;
    panels_.ClosePanel(PanelName::HintPanel);
    panels_.OpenPanel(PanelName::SolvePanel);
    openAnswer_ = false;
}

void UIGameManager::Open() { progress_.Open(); }

void UIGameManager::CloseConfig() { panels_.ClosePanel(PanelName::ConfigPanel); }

void UIGameManager::Share() { links_.Share(); }

void UIGameManager::Comment() { links_.Comment(); }

void UIGameManager::GoWeb() { links_.GoWeb(); }

void UIGameManager::ChangeLaug() { StartCoroutine(game().texts.Read(engine().resources())); }

void UIGameManager::UpdateJson() { progress_.UpdateJson(); }

}  // namespace velmora
