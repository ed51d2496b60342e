/*
 * Converts panel keys to their names and back through one table indexed by the enumeration value.
 */
#include "core/PanelName.h"

#include <array>

namespace velmora {

namespace {
// The order must match the enumeration: value 6 reads the seventh entry. Inserting a name in the
// middle shifts the names after it.
constexpr std::array<std::string_view, kPanelNameCount> kNames = {
    "StartImage",    "StartGamePanel", "GamePanel",    "HintPanel",   "Ad2Panel",
    "WrongPanel",    "RigthtPanel",    "SolvePanel",   "IsHintPanel", "ChoiceLevelPanel",
    "QuestionPanel", "ConfigPanel",    "SectionPanel", "StageStrart", "ShowSectionQuestionPanel",
    "NotPanel",      "WaitPanel",      "ReviewPanel",  "NetConnect",  "UICamera",
    "LogPanel",      "RcommendPanel",
};
}  // namespace

std::string PanelNameToString(PanelName name) {
    const int value = static_cast<int>(name);
    if (value < 0 || value >= kPanelNameCount) return std::to_string(value);
    return std::string(kNames[static_cast<size_t>(value)]);
}

std::optional<PanelName> ParsePanelName(std::string_view name) {
    // The match is exact and case-sensitive; a decimal string that PanelNameToString gave for an
    // unknown value finds nothing.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PanelName>(i);
    return std::nullopt;
}

}  // namespace velmora
