#pragma once

namespace velmora {

// Preference-store keys of the player's progress.
struct PersonData {
    static constexpr const char* maxJsonId = "VELMORA3maxJsonId";
    static constexpr const char* maxStageId = "VELMORA3maxStageId";
    static constexpr const char* maxSectionId = "VELMORA3maxSectionId";
    static constexpr const char* CurrentJsonId = "VELMORA3JsonId";
    static constexpr const char* CurrentStageId = "VELMORA3StageId";
    static constexpr const char* CurrentSectionId = "VELMORA3SectionId";
    static constexpr const char* isShow = "VELMORA3isShow";
    static constexpr const char* Over = "Over";
    static constexpr const char* First = "First";
};

}  // namespace velmora
