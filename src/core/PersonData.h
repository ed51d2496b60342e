#pragma once

namespace velmora {

// Every key the game keeps in the preference store. The stored names are the ones players'
// stores already hold, so they stay as they are; the names here say what each is.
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
    static constexpr const char* stamina = "tili";
    static constexpr const char* brainPoints = "naozi";
    // Set once the counters' starting values are in the store.
    static constexpr const char* countersSeeded = "pd";
    // Two keys that differ only in case: the level data's language code ("Cn", "En") and
    // the language file's name ("Chinese", "English").
    static constexpr const char* contentLanguage = "language";
    static constexpr const char* interfaceLanguage = "Language";
    // The settings screen's, absent until the player changes them: the sound switch (0 off),
    // the music volume in thousandths, and the marker switch (1 while the marker is hidden).
    static constexpr const char* soundOn = "VELMORA3Sound";
    static constexpr const char* musicVolume = "VELMORA3Volume";
    static constexpr const char* markerHidden = "VELMORA3ClickWay";
};

}  // namespace velmora
