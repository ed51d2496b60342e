/*
 * Ties the game's component classes to the engine and turns the running game's progress into JSON.
 * A launch first hands the engine's registry to RegisterComponents and then loads the scene
 * layout, so that the loader knows the classes the layout uses. StateJson can be asked at a later
 * time; it finds the game manager through the services of the given engine and reads from it
 * without changing the game. The helpers build that answer from the inside out: sections, then
 * stages, then level files.
 */
#include "app/Game.h"

#include "core/GameServices.h"
#include "core/LocalizationManager.h"
#include "core/UIGameManager.h"
#include "engine/Layout.h"
#include "navigation/BackKeyNavigation.h"
#include "navigation/GameTitleText.h"
#include "navigation/QKKaiShiImage.h"
#include "navigation/QKLogPanel.h"
#include "navigation/QKQuestion.h"
#include "navigation/QKSectionPanel.h"
#include "navigation/QKShowQuestionPanel.h"
#include "navigation/QKStage.h"
#include "navigation/QKStartGamePanel.h"
#include "navigation/QKXuanGuanPanel.h"
#include "navigation/QKZhangJie.h"
#include "navigation/QKZhangJieStrart.h"
#include "play/QKBuZhegnQuePanel.h"
#include "play/QKCuoPanel.h"
#include "play/QKDengPanel.h"
#include "play/QKGamePanel.h"
#include "play/QKQuestionPanel.h"
#include "play/QKReSultPanel.h"
#include "play/QKTipPanel.h"
#include "play/QKYouXiImage.h"
#include "play/QKZhengQuePanel.h"
#include "services/ADRet.h"
#include "services/Ad2Panel.h"
#include "services/AdmobInterface.h"
#include "services/Inter.h"
#include "services/LocalizationText.h"
#include "services/NetConnect.h"
#include "services/QKSheZhiPanel.h"
#include "services/RcommendPanel.h"
#include "services/ReviewPanel.h"
#include "services/TextHelp.h"
#include "services/UICamera.h"

namespace velmora {

namespace {

using nlohmann::json;

// The full form of a section, used for the current stage and the current section. A braced list
// whose items are pairs that start with a string becomes a JSON object, so an item of another
// shape would turn the whole result into an array. The section's answer_area is not part of the
// output.
json SectionJson(const SectionData& s) {
    return {{"sectionId", s.sectionId}, {"sectionName", s.sectionName},
            {"question", s.question},   {"answer", s.answer},
            {"hint", s.hint},           {"answer_x", s.answer_x},
            {"answer_y", s.answer_y},   {"answer_w", s.answer_w},
            {"answer_h", s.answer_h},   {"answer_image", s.answer_image},
            {"isHint", s.isHint},       {"isSectionOpen", s.isSectionOpen},
            {"isPrefect", s.isPrefect}};
}

json StageJson(const StageData& st) {
    // Started as an array, because a default json value is null: a stage without sections then
    // gives [] and not null.
    json sections = json::array();
    for (const SectionData& s : st.section) sections.push_back(SectionJson(s));
    return {{"stageId", st.stageId},
            {"stageName", st.stageName},
            {"illust", st.illust},
            {"section", std::move(sections)},
            {"isStageOpen", st.isStageOpen}};
}

// The short form of the level files: sections carry their ids, names and two flags, but no
// question, answer or hint. A file has no id in the output, so its place in the array is what
// identifies it; two files with one stage each give two objects with one "stages" entry each.
json FilesJson(const std::vector<JsonData>& files) {
    json out = json::array();
    for (const JsonData& file : files) {
        json stages = json::array();
        for (const StageData& st : file.stage) {
            json sections = json::array();
            for (const SectionData& s : st.section)
                sections.push_back({{"sectionId", s.sectionId},
                                    {"sectionName", s.sectionName},
                                    {"isSectionOpen", s.isSectionOpen},
                                    {"isPrefect", s.isPrefect}});
            stages.push_back({{"stageId", st.stageId},
                              {"stageName", st.stageName},
                              {"illust", st.illust},
                              {"isStageOpen", st.isStageOpen},
                              {"sections", std::move(sections)}});
        }
        out.push_back({{"stages", std::move(stages)}});
    }
    return out;
}

}  // namespace

// Must run before the layout is loaded, as GameSession::Start does between building the engine and
// launching it. A new component class that a layout names needs a line here as well.
void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIGameManager>();
    registry.Register<QKGamePanel>();
    registry.Register<QKQuestionPanel>();
    registry.Register<QKTipPanel>();
    registry.Register<QKReSultPanel>();
    registry.Register<QKYouXiImage>();
    registry.Register<QKZhengQuePanel>();
    registry.Register<QKBuZhegnQuePanel>();
    registry.Register<QKCuoPanel>();
    registry.Register<QKDengPanel>();
    registry.Register<AdmobInterface>();
    registry.Register<TtadManager>();
    registry.Register<Ad2Panel>();
    registry.Register<QKZhangJieStrart>();
    registry.Register<QKStartGamePanel>();
    registry.Register<QKXuanGuanPanel>();
    registry.Register<QKStage>();
    registry.Register<QKZhangJie>();
    registry.Register<QKSectionPanel>();
    registry.Register<QKShowQuestionPanel>();
    registry.Register<QKQuestion>();
    registry.Register<QKKaiShiImage>();
    registry.Register<GameTitleText>();
    registry.Register<QKLogPanel>();
    registry.Register<BackKeyNavigation>();
    registry.Register<LocalizationText>();
    registry.Register<TextHelp>();
    registry.Register<QKSheZhiPanel>();
    registry.Register<UICamera>();
    registry.Register<ADRet>();
    registry.Register<Inter>();
    registry.Register<NetConnect>();
    registry.Register<ReviewPanel>();
    registry.Register<RcommendPanel>();
}

json StateJson(engine::Engine& e) {
    const GameServices& shared = GameServices::Of(e);
    const UIGameManager* m = shared.FindManager();
    if (!m) return json::object();
    // The "language" value is the manager's and "interfaceLanguage" is that of the shared texts;
    // they are read from two places and reported apart. A missing file list gives null, while a
    // list without files gives []. The explicit json(nullptr) gives both branches of the choice
    // the same type.
    return {
        {"CurrentJsonId", m->progress().CurrentJsonId()},
        {"CurrentStageId", m->progress().CurrentStageId()},
        {"CurrentSectionId", m->progress().CurrentSectionId()},
        {"maxJsonId", m->progress().maxJsonId()},
        {"maxStageId", m->progress().maxStageId()},
        {"maxSectionId", m->progress().maxSectionId()},
        {"tili", m->counters().tili()},
        {"naozi", m->counters().naozi()},
        {"language", m->language()},
        {"isShow", m->isShow()},
        {"openAnswer", m->openAnswer()},
        {"Openlevel", m->Openlevel()},
        {"interfaceLanguage", shared.texts.language},
        {"currentSection", SectionJson(*m->progress().currentSection())},
        {"currentStage", StageJson(*m->progress().currentStage())},
        {"files", m->levels().jsonDataList ? FilesJson(*m->levels().jsonDataList) : json(nullptr)},
    };
}

}  // namespace velmora
