#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The registry key of every screen.
enum class PanelName {
    StartImage = 0,
    StartGamePanel = 1,
    GamePanel = 2,
    HintPanel = 3,
    Ad2Panel = 4,
    WrongPanel = 5,
    RigthtPanel = 6,
    SolvePanel = 7,
    IsHintPanel = 8,
    ChoiceLevelPanel = 9,
    QuestionPanel = 10,
    ConfigPanel = 11,
    SectionPanel = 12,
    StageStrart = 13,
    ShowSectionQuestionPanel = 14,
    NotPanel = 15,
    WaitPanel = 16,
    ReviewPanel = 17,
    NetConnect = 18,
    UICamera = 19,
    LogPanel = 20,
    RcommendPanel = 21,
};

inline constexpr int kPanelNameCount = 22;

// The value's name; a number outside the enumeration as its decimal value.
std::string PanelNameToString(PanelName name);
std::optional<PanelName> ParsePanelName(std::string_view name);

}  // namespace velmora
