/*
 * Fills a diary sheet with up to four entries and slides it in and out. Opening rebuilds the
 * entries through Init and then starts the slide; Init writes them as if solved, and Hide2
 * afterwards cuts the current one down to its question and hides those past it. Closing slides the
 * other way and hides the panel when the move ends. Both directions share one tween, so the latest
 * move wins.
 */
#include "navigation/QKLogPanel.h"

#include <algorithm>
#include <cmath>

#include "core/PanelKit.h"
#include "core/UIGameManager.h"
#include "engine/Engine.h"
#include "engine/FieldValue.h"
#include "engine/ScrollView.h"

namespace velmora {

std::string QKLogPanel::CompleteEntry(int number, const SectionData& s) {
    return std::to_string(number) + ":" + s.sectionName + " " + s.question + "\n（" + s.answer + "）\n";
}

namespace {
std::string CurrentEntry(int number, const SectionData& s) {
    return std::to_string(number) + ":" + s.sectionName + " " + s.question;
}

// Looks at the node itself, then at its direct children and no deeper. An empty reference or a
// template without a label gives null, and SetEntryText then leaves the entry as it is.
engine::Text* LabelOf(const engine::NodeRef& entry) {
    engine::Node* n = entry.get();
    if (!n) return nullptr;
    if (auto* t = n->GetComponent<engine::Text>()) return t;
    for (const auto& child : n->children())
        if (auto* t = child->GetComponent<engine::Text>()) return t;
    return nullptr;
}

// The entry grows with its text below the label's top, never shorter than the template.
void SetEntryText(engine::Engine& engine, const engine::NodeRef& entry, const std::string& text) {
    engine::Text* label = LabelOf(entry);
    if (!label) return;
    label->SetText(text);
    engine::Node& labelNode = label->node();
    engine::Node* root = entry.get();
    // A label on the entry's own node has no surrounding box to fit, so its size stays as the
    // template gave it.
    if (root == &labelNode) return;
    engine::RectTransform& box = labelNode.rect();
    // Both gaps are taken before any size changes. With an entry 160 high and a label 144 high at
    // y 0, margin is 16 and top is 80 - 72 = 8; text 200 high then gives an entry of 216 and a
    // label y of 108 - 8 - 100 = 0.
    const float margin = root->rect().h - box.h, top = root->rect().h / 2 - (box.y + box.h / 2);
    const float scale = labelNode.LocalToWorldMatrix().ApplyVector({0, 1}).Length();
    const float height =
        std::max(QKLogPanel::kEntryLabelHeight, std::ceil(engine.TextHeight(text, label->fontSize, box.w, scale)));
    box.h = height;
    root->rect().h = height + margin;
    box.y = root->rect().h / 2 - top - height / 2;
    // The ruled line under the entry follows its bottom edge.
    for (const auto& child : root->children())
        if (child->name() == "Rule") child->rect().y = (child->rect().h - root->rect().h) / 2;
}
}  // namespace

void QKLogPanel::Describe(engine::Bindings& b) {
    BasePanel::Describe(b);
    b.Field("textPrefab", &QKLogPanel::textPrefab);
    b.Field("content", &QKLogPanel::content);
    b.Field("LogPanel", &QKLogPanel::LogPanel);
    b.Field("dd", &QKLogPanel::dd);
    b.Method("OnCloseBtn", &QKLogPanel::OnCloseBtn);
}

void QKLogPanel::Start() {
    StartAs(PanelName::LogPanel);
    closeBtn = ControlAt<engine::Button>(*this, "bg/ShowTextBG/CloseBtn");
    OnClick(closeBtn.get(), *this, &QKLogPanel::OnCloseBtn);
    Hide();
}

// With no sheet set, done runs at once, so opening still shows dd and closing still hides the
// panel.
void QKLogPanel::Slide(float to, std::function<void()> done) {
    // A new move replaces one still under way, so a close never hides a diary opened again.
    slide_.Kill();
    if (engine::Node* sheet = LogPanel.get())
        slide_ =
            engine::Tween::LocalX(*sheet, to, kSlideSeconds).SetEase(engine::Ease::Linear).OnComplete(std::move(done));
    else
        done();
}

void QKLogPanel::Show() {
    BasePanel::Show();
    // Init needs the manager; without one the sheet still slides in, with whatever entries it
    // already has.
    if (game().FindManager()) Init();
    Slide(kInX, [this] { SetActive(dd, true); });
}

void QKLogPanel::OnCloseBtn() {
    SetActive(dd, false);
    Slide(kOutX, [this] { Hide(); });
}

void QKLogPanel::Init() {
    // Slots are filled in order from 0, so an empty first slot means there are no entries to
    // remove.
    if (gameObjects[0].get())
        for (auto& entry : gameObjects)
            if (engine::Node* n = entry.get()) n->Destroy();
    const UIGameManager& m = manager();
    const std::vector<SectionData>& sections = m.progress().currentStage()->section;
    engine::Node* parent = content.get();
    for (size_t i = 0; i < gameObjects.size(); ++i) {
        gameObjects[i] = {};
        engine::Node* entry = parent ? engine().layouts().Instantiate(textPrefab, *parent) : nullptr;
        if (!entry) {
            engine().log().Error("QKLogPanel: no entry template " + textPrefab + " or no content to put it in");
            return;
        }
        gameObjects[i] = entry->ref();
        const int number = static_cast<int>(i) + 1;
        SetEntryText(engine(), gameObjects[i],
                     i < sections.size() ? CompleteEntry(number, sections[i]) : std::string());
    }
    // Must follow the loop: it overwrites the solved text that the current entry has just been
    // given.
    Hide2();
    // A diary opened again starts at its first entry.
    for (engine::Node* n = parent; n; n = n->parent())
        if (auto* scroll = n->GetComponent<engine::ScrollView>()) {
            scroll->SetOffset(0);
            break;
        }
}

// Example: with four sections and the third current, entries 1 and 2 keep the answers Init wrote,
// 3 shows its question alone and 4 is hidden. All are switched on first, since an earlier call may
// have hidden some that are now due. Answers are not written here, so an entry passed since the
// last Init gets its answer from the next one.
void QKLogPanel::Hide2() {
    const UIGameManager& m = manager();
    const std::vector<SectionData>& sections = m.progress().currentStage()->section;
    const int current = m.progress().CurrentSectionId();
    for (auto& entry : gameObjects) SetActive(entry, true);
    for (size_t i = 0; i < gameObjects.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // A chapter with fewer than four sections lists only those it has.
        if (number > current || i >= sections.size()) {
            SetActive(gameObjects[i], false);
        } else if (number == current) {
            SetEntryText(engine(), gameObjects[i], CurrentEntry(number, sections[i]));
        }
    }
}

bool QKLogPanel::StepBack() { return Press(closeBtn.get()); }

}  // namespace velmora
