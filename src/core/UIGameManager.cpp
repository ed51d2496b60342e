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
        auto system = engine().platform().systemLanguage();
        language_ = system == engine::SystemLanguage::Chinese || system == engine::SystemLanguage::ChineseSimplified
                        ? "Cn"
                        : "En";
    }

    Init();
    game().texts.Init(engine());
}

void UIGameManager::Start() {
    counters_.Restore();
    sound_.Start();
    isShow_ = engine().prefs().GetInt(PersonData::isShow);
    progress_.Restore();
    progress_.OpenLevel(Openlevel_);

    ToastFailedOpens(*this);

    events().fileEntered.Emit();
    events().chapterEntered.Emit();
}

void UIGameManager::Update() {
    // Wiping the whole store from one stray key press is for developers only.
    if (engine().options().devKeys && engine().input().GetKeyDown(engine::Key::D)) engine().prefs().DeleteAll();
}

void UIGameManager::Init() { levels_.Load(game().data, engine().resources(), engine().log()); }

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
