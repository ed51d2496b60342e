#pragma once
// A script that plays a game's content from a fresh store to its end, each section answered
// at its own answer point, in the order the index lists the files.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora::check {

struct Playthrough {
    std::string script;
    int sections = 0;
};

// Throws nlohmann::json::exception when the index or a level file is not as the game reads it.
inline Playthrough PlaythroughScript(const std::filesystem::path& assets) {
    auto read = [&](const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(assets / file)); };
    const nlohmann::json index = read("Json/StageNum/StageConfig.json");
    Playthrough p{"wait 2\nclick Canvas/StartGame/bg/StartBtn\nframes 2\n"};
    for (int f = 0; f < index.at("stageNum").get<int>(); ++f) {
        const nlohmann::json file = read(index.at("stage").at(f).at("CnStagePath").get<std::string>() + ".json");
        for (const auto& chapter : file.at("stage"))
            for (const auto& s : chapter.at("section")) {
                if (s.at("sectionId") == 1) p.script += "click Canvas/StageStrart\nframes 2\n";
                p.script += "click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n";
                if (p.sections++ == 0) p.script += "click Canvas/GamePanel/Tutorial/Card/OkBtn\n";
                p.script += "tapat Canvas/GamePanel/UI/GameImageMask/GameImage " +
                            std::to_string(s.at("answer_x").get<int>()) + " " +
                            std::to_string(s.at("answer_y").get<int>()) +
                            "\nclick Canvas/GamePanel/UI/AnswerBtn\nwait 1\nclick Canvas/RigthtPanel/CloseBtn\n"
                            "click Canvas/SolvePanel/NextBtn\nframes 2\n";
            }
    }
    return p;
}

}  // namespace velmora::check
