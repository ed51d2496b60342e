#pragma once
// Generated level data of a realistic shape, for the loading benchmarks and the packs that
// bench/run.sh times whole launches with.
#include <nlohmann/json.hpp>
#include <string>

namespace velmora::bench {

// One level file of ten chapters of four sections, with texts of a real file's length.
inline std::string LevelFile(int file) {
    nlohmann::json doc = {{"stage", nlohmann::json::array()}};
    for (int c = 1; c <= 10; ++c) {
        nlohmann::json chapter = {{"stageId", c},
                                  {"stageName", "Chapter " + std::to_string(file) + "." + std::to_string(c)},
                                  {"illust", "Gen" + std::to_string(c) + ".png"},
                                  {"section", nlohmann::json::array()}};
        for (int s = 1; s <= 4; ++s)
            chapter["section"].push_back({{"sectionId", s},
                                          {"sectionName", "Section " + std::to_string(s)},
                                          {"question", std::string(120, 'q')},
                                          {"answer", std::string(160, 'a')},
                                          {"hint", std::string(60, 'h')},
                                          {"answer_x", -40 + s},
                                          {"answer_y", 55 + c},
                                          {"answer_w", 480},
                                          {"answer_h", 360},
                                          {"answer_image", "Gen_" + std::to_string(c) + "_" + std::to_string(s)}});
        doc["stage"].push_back(chapter);
    }
    return doc.dump(2);
}

// A small level file as players' packs hold them: five chapters of two sections, its own
// illustration per chapter, about 5.8 KB.
inline std::string SmallLevelFile(int file) {
    nlohmann::json doc = {{"stage", nlohmann::json::array()}};
    for (int c = 1; c <= 5; ++c) {
        const std::string name = "Small" + std::to_string(file) + "_" + std::to_string(c);
        nlohmann::json chapter = {{"stageId", c},
                                  {"stageName", "Chapter " + std::to_string(file) + "." + std::to_string(c)},
                                  {"illust", name + ".png"},
                                  {"section", nlohmann::json::array()}};
        for (int s = 1; s <= 2; ++s)
            chapter["section"].push_back({{"sectionId", s},
                                          {"sectionName", "Section " + std::to_string(s)},
                                          {"question", std::string(95, 'q')},
                                          {"answer", std::string(75, 'a')},
                                          {"hint", std::string(45, 'h')},
                                          {"answer_x", -40 + s},
                                          {"answer_y", 55 + c},
                                          {"answer_w", 480},
                                          {"answer_h", 360},
                                          {"answer_image", name + "_" + std::to_string(s)}});
        doc["stage"].push_back(chapter);
    }
    return doc.dump(2);
}

// An index of `entries` files, Json/Stage/Gen1 on.
inline std::string Index(int entries) {
    nlohmann::json doc = {{"stageNum", entries}, {"stage", nlohmann::json::array()}};
    for (int i = 1; i <= entries; ++i) {
        const std::string path = "Json/Stage/Gen" + std::to_string(i);
        doc["stage"].push_back({{"stageId", i},
                                {"CnStagePath", path},
                                {"EnStagePath", path + "_en"},
                                {"RuStagePath", path + "_en"},
                                {"sectionNum", 10}});
    }
    return doc.dump(2);
}

}  // namespace velmora::bench
