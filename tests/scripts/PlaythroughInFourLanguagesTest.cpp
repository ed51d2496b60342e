#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "scripts/BinaryHarness.h"
#include "scripts/RunnerHarness.h"
#include "support/Languages.h"

namespace velmora::testing {
namespace {

using nlohmann::json;
using testing_support::Foreign;
using testing_support::kLanguages;
using testing_support::Language;

// The casebook's first chapter as the index's file for the language gives it.
json FirstChapterOf(const Language& l) {
    const json index = json::parse(std::ifstream(GameAssets() / "Json/StageNum/StageConfig.json"));
    const std::string file = index["stage"][0][l.pathKey];
    return json::parse(std::ifstream(GameAssets() / (file + ".json")))["stage"][0];
}

std::string TextOf(const json& section, const char* key) { return section[key].get<std::string>(); }

// The texts a player sees in a dumped subtree: those of nodes that are visible, by their paths
// below it, in tree order.
using Texts = std::vector<std::pair<std::string, std::string>>;
void VisibleTexts(const json& node, const std::string& path, Texts& out) {
    if (!node.value("visible", false)) return;
    if (node.contains("text")) out.emplace_back(path, node["text"].get<std::string>());
    for (const json& child : node["children"])
        VisibleTexts(child,
                     path.empty() ? child["name"].get<std::string>() : path + "/" + child["name"].get<std::string>(),
                     out);
}

// A script, and for each line it prints what that line must show.
struct Reading {
    std::string script;
    std::vector<std::pair<std::string, std::function<void(const json&)>>> checks;

    void Do(const std::string& commands) { script += commands; }
    void Read(const std::string& what, const std::string& command, std::function<void(const json&)> check) {
        script += command + "\n";
        checks.emplace_back(what, std::move(check));
    }
};

// A label of a screen and the level text it shows: all of it, or among others (a title).
struct Shows {
    std::string label;  // below the screen's node
    std::string text;
    bool whole = true;
};

// The screen at `path` is shown, each label shows its text, and no text of it is another
// language's.
void ReadScreen(Reading& r, const Language& l, const std::string& what, const std::string& path,
                std::vector<Shows> shows) {
    r.Read(what, "dump " + path, [l, shows](const json& screen) {
        ASSERT_TRUE(screen["visible"]) << "not shown";
        Texts texts;
        VisibleTexts(screen, "", texts);
        for (const auto& [at, text] : texts) EXPECT_EQ(Foreign(l, text), "") << at << ": " << text;
        for (const Shows& s : shows) {
            std::string found;
            for (const auto& [at, text] : texts)
                if (at == s.label) found = text;
            if (s.whole)
                EXPECT_EQ(found, s.text) << s.label;
            else
                EXPECT_NE(found.find(s.text), std::string::npos) << s.label << ": " << found << " lacks " << s.text;
        }
    });
}

// A second of game time in a few long frames: the window draws every frame, and the game's
// timers and slides count game time only.
const std::string kSecond = "frames 4 0.25\n";
const std::string kGame = "Canvas/GamePanel/UI/";
const std::string kPicture = kGame + "GameImageMask/GameImage";
const std::string kDiaryEntries = "bg/ShowTextBG/Diary Scroll View/Viewport/Content";

void ReadQuestionCard(Reading& r, const Language& l, const json& chapter, size_t i) {
    const json& s = chapter["section"][i];
    ReadScreen(r, l, "the question card", "Canvas/QuestionPanel",
               {{"bg/ShowTextBG/TitleText", TextOf(s, "sectionName"), false},
                {"bg/ShowTextBG/ShowText/Viewport/Content/QuestionText", TextOf(s, "question")}});
}

// What the game screen shows of puzzle i: its title, its hint, and the diary up to it.
void ReadGameScreen(Reading& r, const Language& l, const json& chapter, size_t i) {
    const json& s = chapter["section"][i];
    ReadScreen(r, l, "the game screen's title", "GameTitle", {{"Label", TextOf(s, "sectionName"), false}});
    r.Do("click " + kGame + "HintBtn\n");
    ReadScreen(r, l, "the hint", "Canvas/HintPanel", {{"bg/HintBg/ShowTextBG/HintText", TextOf(s, "hint")}});
    r.Do("click Canvas/HintPanel/bg/HintBg/ShowTextBG/CloseBtn\nclick GameTitle/LogBtn\n" + kSecond);
    ReadScreen(r, l, "the diary", "Canvas/LogPanel", {});
    // One entry for each puzzle so far: a solved one with its explanation, this one without.
    r.Read("the diary's entries", "dump \"Canvas/LogPanel/" + kDiaryEntries + "\"", [chapter, i](const json& content) {
        Texts entries;
        VisibleTexts(content, "", entries);
        ASSERT_EQ(entries.size(), i + 1);
        for (size_t k = 0; k <= i; ++k) {
            const json& s = chapter["section"][k];
            for (const char* key : {"sectionName", "question", "answer"}) {
                const bool shown = entries[k].second.find(TextOf(s, key)) != std::string::npos;
                EXPECT_EQ(shown, k < i || key != std::string("answer"))
                    << "entry " << k + 1 << "'s " << key << ": " << entries[k].second;
            }
        }
    });
    r.Do("click Canvas/LogPanel/bg/ShowTextBG/CloseBtn\n" + kSecond);
}

// The settings screen's language button, tapped over the game screen.
void SwitchTo(Reading& r, const Language& l) {
    r.Do("click " + kGame + "ConfigBtn\nclick Canvas/ConfigPanel/bg/IsConfigBG/" + std::string(l.button) +
         "\nframes 2\n");
}

// The first chapter from a fresh start, every level text read on the way; on the second
// puzzle, with its answer marked, the language is switched to `other` and back.
Reading PlayFirstChapter(const Language& l, const Language& other) {
    const json chapter = FirstChapterOf(l), otherChapter = FirstChapterOf(other);
    Reading r;
    r.Do(kSecond + kSecond + "click Canvas/StartGame/bg/StartBtn\nframes 2\n");
    ReadScreen(r, l, "the chapter intro", "Canvas/StageStrart", {{"ShowText/Content", TextOf(chapter, "stageName")}});
    r.Do("click Canvas/StageStrart\nframes 2\n");
    const size_t count = chapter["section"].size();
    for (size_t i = 0; i < count; ++i) {
        const json& s = chapter["section"][i];
        ReadQuestionCard(r, l, chapter, i);
        r.Do("click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n");
        if (i == 0) r.Do("click Canvas/GamePanel/Tutorial/Card/OkBtn\n");
        ReadGameScreen(r, l, chapter, i);
        r.Do("tapat " + kPicture + " " + std::to_string(s["answer_x"].get<int>()) + " " +
             std::to_string(s["answer_y"].get<int>()) + "\n");
        if (i == 1) {
            auto before = std::make_shared<json>();
            r.Read("the state before the switch", "state", [before](const json& state) { *before = state; });
            SwitchTo(r, other);
            r.Read("the state after the switch", "state", [before](const json& state) {
                for (const char* key : {"CurrentJsonId", "CurrentStageId", "CurrentSectionId", "tili", "naozi"})
                    EXPECT_EQ(state[key], (*before)[key]) << key;
            });
            r.Read("the settings screen after the switch", "dump Canvas/ConfigPanel",
                   [](const json& settings) { EXPECT_TRUE(settings["shown"]); });
            r.Do("click Canvas/ConfigPanel/bg/IsConfigBG/CloseBtn\nclick " + kGame + "QuestionBtn\n");
            ReadQuestionCard(r, other, otherChapter, i);
            r.Do("click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn\n");
            ReadGameScreen(r, other, otherChapter, i);
            SwitchTo(r, l);
            r.Do("click Canvas/ConfigPanel/bg/IsConfigBG/CloseBtn\n");
            ReadScreen(r, l, "the game screen's title, switched back", "GameTitle",
                       {{"Label", TextOf(s, "sectionName"), false}});
        }
        // The mark set before the switches still stands.
        r.Do("click " + kGame + "AnswerBtn\n" + kSecond);
        ReadScreen(r, l, "the right-answer screen", "Canvas/RigthtPanel", {});
        r.Do("click Canvas/RigthtPanel/CloseBtn\n");
        ReadScreen(r, l, "the explanation", "Canvas/SolvePanel",
                   {{"ShowText/Viewport/Content/Text", TextOf(s, "answer")}});
        r.Do("click Canvas/SolvePanel/NextBtn\nframes 2\n");
    }
    r.Read("the chapter solved", "state", [count](const json& state) {
        const json& sections = state["files"][0]["stages"][0]["sections"];
        ASSERT_EQ(sections.size(), count);
        for (const json& s : sections) EXPECT_TRUE(s["isPrefect"]) << s;
    });
    r.Read("no errors", "errors", [](const json& errors) { EXPECT_EQ(errors, json::array()); });
    return r;
}

struct Playing {
    const Language* language;
    bool window;  // the real renderer under SDL's dummy video driver, else --headless
};

std::vector<Playing> Playings() {
    std::vector<Playing> out;
    for (bool window : {false, true})
        for (const Language& l : kLanguages) out.push_back({&l, window});
    return out;
}

std::ostream& operator<<(std::ostream& os, const Playing& p) {
    return os << p.language->system << (p.window ? " in the window" : " headless");
}

class FirstChapter : public ::testing::TestWithParam<Playing> {};

TEST_P(FirstChapter, PlaysShowingOnlyThatLanguagesTextsAndASwitchKeepsThePuzzle) {
    const Language& l = *GetParam().language;
    const Language& other = &l == &kLanguages[std::size(kLanguages) - 1] ? kLanguages[0] : (&l)[1];
    const Reading reading = PlayFirstChapter(l, other);
    TempDir data;
    const std::string args = std::string(GetParam().window ? "" : "--headless ") + "--script - --system-language " +
                             l.system + " --seed 1 --data-dir " + ShellQuote((data.path() / "data").string());
    // Rasters the window keeps between runs go beside the data, not into the user's cache.
    const std::string env = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=" +
                            ShellQuote((data.path() / "cache").string()) + " ";
    const Outcome r = RunVelmora(args, reading.script, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
    const std::vector<json> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), reading.checks.size()) << r.out;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ", " + reading.checks[i].first);
        reading.checks[i].second(lines[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Acceptance, FirstChapter, ::testing::ValuesIn(Playings()),
                         [](const ::testing::TestParamInfo<Playing>& info) {
                             std::string name = info.param.language->system;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name + (info.param.window ? "_window" : "_headless");
                         });

}  // namespace
}  // namespace velmora::testing
