#pragma once
// The content's sections in play order with their answer points, and a script that plays
// them from a fresh store to its end, each section answered at its own answer point.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmora::check {

struct PlayedSection {
    int file, chapter, section, x, y;
};

// Every section in the order the index lists the files. Throws nlohmann::json::exception
// when the index or a level file is not as the game reads it.
inline std::vector<PlayedSection> SectionsInPlayOrder(const std::filesystem::path& assets) {
    auto read = [&](const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(assets / file)); };
    const nlohmann::json index = read("Json/StageNum/StageConfig.json");
    std::vector<PlayedSection> out;
    for (int f = 0; f < index.at("stageNum").get<int>(); ++f) {
        const nlohmann::json file = read(index.at("stage").at(f).at("CnStagePath").get<std::string>() + ".json");
        for (const auto& chapter : file.at("stage"))
            for (const auto& s : chapter.at("section"))
                out.push_back({f + 1, chapter.at("stageId").get<int>(), s.at("sectionId").get<int>(),
                               s.at("answer_x").get<int>(), s.at("answer_y").get<int>()});
    }
    return out;
}

struct Playthrough {
    std::string script;
    int sections = 0;
};

inline Playthrough PlaythroughScript(const std::filesystem::path& assets) {
    Playthrough p{"wait 2\nclick Canvas/StartGame/bg/StartBtn\nframes 2\n"};
    for (const PlayedSection& s : SectionsInPlayOrder(assets)) {
        if (s.section == 1) p.script += "click Canvas/StageStrart\nframes 2\n";
        p.script += "click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n";
        if (p.sections++ == 0) p.script += "click Canvas/GamePanel/Tutorial/Card/OkBtn\n";
        p.script += "tapat Canvas/GamePanel/UI/GameImageMask/GameImage " + std::to_string(s.x) + " " +
                    std::to_string(s.y) +
                    "\nclick Canvas/GamePanel/UI/AnswerBtn\nwait 1\nclick Canvas/RigthtPanel/CloseBtn\n"
                    "click Canvas/SolvePanel/NextBtn\nframes 2\n";
    }
    return p;
}

}  // namespace velmora::check
