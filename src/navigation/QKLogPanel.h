#pragma once
#include <array>
#include <string>

#include "core/BasePanel.h"
#include "core/SectionData.h"
#include "engine/Tween.h"

namespace velmora {

// The diary: a sheet that slides in over play and lists the current chapter's sections up
// to the current one, the earlier ones with their answers.
class QKLogPanel : public BasePanel {
    ENGINE_COMPONENT(QKLogPanel)
public:
    // The entry template (a node with a label) and the entries' parent, set by the layout.
    std::string textPrefab;
    engine::NodeRef content;
    engine::Ref<engine::Button> closeBtn;
    std::array<engine::NodeRef, 4> gameObjects;
    // The sheet that slides, and what shows only while it is fully in; set by the layout.
    engine::NodeRef LogPanel;
    engine::NodeRef dd;

    static constexpr float kInX = -206.1f;
    static constexpr float kOutX = -1001.f;
    static constexpr float kSlideSeconds = 0.7f;
    // An entry's label is at least this tall, and taller when its text needs it.
    static constexpr float kEntryLabelHeight = 144;
    // A solved section's entry: its number, name, question and explanation.
    static std::string CompleteEntry(int number, const SectionData& s);

    void Show() override;
    void Init();
    void Hide2();
    void OnCloseBtn();

    bool StepBack() override;
    static void Describe(engine::Bindings& b);

protected:
    void Start() override;

private:
    void Slide(float to, std::function<void()> done);
    engine::Tween slide_;
};

}  // namespace velmora
