/*
 * Checks three things: how a language text file becomes a dictionary, how the interface language
 * is chosen, and whether the shipped texts reach the screen. The table cases on parsing feed text
 * to a bare LocalizationManager through Parse, while most other tests start a whole Game from a
 * system language or a stored value and read its manager and scene. Labels are changed while
 * frames run, so a test that adds a label or asks for a new read runs frames before it looks. The
 * tests on shipped files read the assets folder themselves and use the same Parse, so a text seen
 * in the running game can be compared with the file it should come from.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/LocalizationManager.h"
#include "engine/HostActivity.h"
#include "services/LocalizationText.h"
#include "services/TextHelp.h"
#include "support/TestEngine.h"
#include "support/TempDir.h"
#include "unit/game/GameHarness.h"

namespace velmora::testing {
namespace {

using Dictionary = std::map<std::string, std::string>;

// Each call has its own manager, so no entry carries over from another text; that matters because
// an entry already present beats a later one. The copy into an ordered map lets a case compare the
// whole dictionary at once, stray entries included.
Dictionary Parse(std::string_view text) {
    LocalizationManager m;
    m.AddEntries(text);
    return Dictionary(m.dic.begin(), m.dic.end());
}

struct FileCase {
    const char* name;
    const char* text;
    Dictionary expected;
};
// GoogleTest finds this function by the type of its argument and prints a failing case by its
// name; without it the report would show the bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class LanguageFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(LanguageFile, ParsesByTheFileRules) { EXPECT_EQ(Parse(GetParam().text), GetParam().expected); }

// The lines are split at '\n' alone, so "a=1\r\n" gives the text "1\r". An entry is kept when it
// has an equals sign, even with nothing on one side: "k=" gives an empty text and "=x" an empty
// key, while "junk" gives nothing. In "a=b=c" the text stops at the second sign and "c" is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFile,
    ::testing::Values(
        FileCase{"FirstEntryWins", "title=A\nother=x\ntitle=B", {{"title", "A"}, {"other", "x"}}},
        FileCase{"SecondEqualsSignEndsTheText", "a=b=c", {{"a", "b"}}},
        FileCase{"LeadingEqualsSignIsTheEmptyKey", "=x", {{"", "x"}}},
        FileCase{"CarriageReturnsStayInTheText", "a=1\r\nb=2\r\nc=3", {{"a", "1\r"}, {"b", "2\r"}, {"c", "3"}}},
        FileCase{"NothingIsTrimmed", " k = v ", {{" k ", " v "}}}, FileCase{"EmptyText", "k=", {{"k", ""}}},
        FileCase{"EntriesWithoutEqualsAreSkipped", "junk\na=1\n\nb=2\n", {{"a", "1"}, {"b", "2"}}},
        FileCase{"EmptyFile", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LanguageCase {
    const char* name;
    const char* systemLanguage;
    const char* stored;  // "Language" in the store; null: absent
    // Expected language value exactly as the manager holds it, with ".txt" for Japanese and
    // Russian and without it for Chinese and English.
    const char* language;
    const char* questionTitle;  // null: the dictionary has no such key
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class InterfaceLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(InterfaceLanguage, ComesFromTheStoreOrTheSystem) {
    const LanguageCase& c = GetParam();
    nlohmann::json store = nlohmann::json::object();
    // The key is left out for null but written for "", because the table tests both: a store
    // without the key and a store holding an empty value.
    if (c.stored) store["Language"] = c.stored;
    Game game({.prefs = store, .systemLanguage = c.systemLanguage});
    LocalizationManager& l = game.services().texts;
    EXPECT_EQ(l.language, c.language);
    auto title = l.GetValue("question_title");
    if (c.questionTitle)
        EXPECT_EQ(title, std::optional<std::string>(c.questionTitle));
    else
        EXPECT_FALSE(title.has_value());
    // The label is checked apart from the dictionary, to show that the chosen language also
    // reached the scene. For "Klingon" the key is missing and the label must be empty instead of
    // showing its key.
    EXPECT_EQ(game.engine().scene().Find("Canvas/QuestionPanel/bg/ShowTextBG/Label")->GetComponent<engine::Text>()->text(),
              c.questionTitle ? c.questionTitle : "");
}

// "zh" and "zh-Hans" lead to Chinese, but "zh-Hant" gets English just as "de" does, so matching on
// the prefix "zh" would break the third case. A stored name is not checked against the known
// languages: "Klingon" is kept and leaves the dictionary without the title.
INSTANTIATE_TEST_SUITE_P(Cases, InterfaceLanguage,
                         ::testing::Values(LanguageCase{"Simplified", "zh-Hans", nullptr, "Chinese", "问题"},
                                           LanguageCase{"PlainChinese", "zh", nullptr, "Chinese", "问题"},
                                           LanguageCase{"Traditional", "zh-Hant", nullptr, "English", "Question"},
                                           LanguageCase{"Other", "de", nullptr, "English", "Question"},
                                           LanguageCase{"Japanese", "ja", nullptr, "Japanese.txt", "問題"},
                                           LanguageCase{"Russian", "ru", nullptr, "Russian.txt", "Вопрос"},
                                           LanguageCase{"StoredEmptyIsAbsent", "zh-Hans", "", "Chinese", "问题"},
                                           LanguageCase{"StoredWins", "zh-Hans", "English", "English", "Question"},
                                           LanguageCase{"StoredUnknownIsUsedAsItIs", "en", "Klingon", "Klingon",
                                                        nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Localization, ReadAddsOnlyTheKeysStillMissing) {
    Game game({.systemLanguage = "en"});
    LocalizationManager& l = game.services().texts;
    const size_t size = l.dic.size();
    // Two different keys are altered below, one removed and one changed, so the dictionary needs
    // at least two entries.
    ASSERT_GT(size, 1u);
    l.dic.erase("question_title");
    // The changed text stands for an entry the new read must leave alone. If the file lacked this
    // key, the line would add an entry and the size check at the end would fail: with n entries at
    // first, removing one and adding one gives n, and the read then makes n + 1.
    l.dic["tap_continue"] = "changed";

    UIGameManager& m = game.manager();
    (*m.bindings().FindMethod("ChangeLaug"))(m);
    EXPECT_FALSE(l.GetValue("question_title").has_value());  // the read completes between frames
    game.Frames(2);
    EXPECT_EQ(l.GetValue("question_title"), std::optional<std::string>("Question"));
    EXPECT_EQ(l.GetValue("tap_continue"), std::optional<std::string>("changed"));
    // Back at the first size, the read has put in the one removed key and nothing else.
    EXPECT_EQ(l.dic.size(), size);
    EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

TEST(Localization, LabelsShowTheTextOfTheirKeyWithNoBreakSpaces) {
    Game game({.systemLanguage = "en"});
    engine::Scene& scene = game.engine().scene();
    EXPECT_EQ(scene.Find("Canvas/StageStrart/TapHint")->GetComponent<engine::Text>()->text(),
              "Tap\u00A0anywhere\u00A0to\u00A0continue");

    // A key the dictionary lacks leaves the label empty.
    engine::Node& label = scene.Find("Canvas")->AddChild("Stray");
    // The text set here serves as the key, so it has to be in place before the frame in which
    // LocalizationText looks it up.
    label.AddComponent<engine::Text>().SetText("no_such_key");
    label.AddComponent<LocalizationText>();
    game.Frames(1);
    EXPECT_EQ(label.GetComponent<engine::Text>()->text(), "");

    // The key is looked up as authored, spaces and all, whatever order the two helpers are in.
    game.services().texts.dic["two words"] = "Two words";
    engine::Node& spaced = scene.Find("Canvas")->AddChild("Spaced");
    spaced.AddComponent<engine::Text>().SetText("two words");
    spaced.AddComponent<TextHelp>();
    spaced.AddComponent<LocalizationText>();
    game.Frames(1);
    EXPECT_EQ(spaced.GetComponent<engine::Text>()->text(), "Two\u00A0words");
}

struct SpaceCase {
    const char* name;
    const char* text;
    const char* shown;
};
void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.name; }

class NoBreakSpaces : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(NoBreakSpaces, ReplaceOrdinarySpacesOnly) {
    testing_support::TestEngine t;
    engine::Node& node = t.scene().CreateNode("Label");
    auto& label = node.AddComponent<engine::Text>();
    node.AddComponent<TextHelp>();
    int rebuilds = 0;
    // The counter shows whether the text is written back. It is registered before SetText so that
    // the rebuild for the new text is counted too.
    label.AddRebuildCallback([&] { ++rebuilds; });
    label.SetText(GetParam().text);
    // The replacement takes place within a frame; until one has run, the label still holds the
    // text as it was set.
    t.Frames(1);
    EXPECT_EQ(label.text(), GetParam().shown);
    // One rebuild for the new text, one more for the text written back.
    EXPECT_EQ(rebuilds, std::string(GetParam().text) == GetParam().shown ? 1 : 2);
}

// Spaces are replaced one for one, so the two between "b" and "c" become two no-break spaces. The
// tab, the wide space U+3000 and the line break must come through unchanged, which also means a
// single rebuild.
INSTANTIATE_TEST_SUITE_P(Cases, NoBreakSpaces,
                         ::testing::Values(SpaceCase{"Spaces", "a b  c", "a\u00A0b\u00A0\u00A0c"},
                                           SpaceCase{"NoSpaces", "abc", "abc"},
                                           SpaceCase{"OtherSpaceLikeCharacters", "a\tb\u3000c\nd", "a\tb\u3000c\nd"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the shipped language files ----

using testing_support::ReadFile;

// Walks the layout tree and gathers the authored text of each node that has a LocalizationText
// component, since that text is its key. A set drops the repeats when several labels share a key.
std::set<std::string> LayoutKeys(const nlohmann::json& node) {
    std::set<std::string> keys;
    if (node.contains("components")) {
        // The two components can come in either order in the list, so both facts are collected
        // first and joined after the loop. A localized node with no text adds the empty key, which
        // the language files would then have to define.
        bool localized = false;
        std::string text;
        for (const auto& c : node["components"]) {
            if (c.value("class", "") == "LocalizationText") localized = true;
            if (c.value("class", "") == "Text") text = c.value("text", "");
        }
        if (localized) keys.insert(text);
    }
    // Child nodes are looked for under both names, and the recursion treats the layout's root like
    // any other node.
    for (const char* list : {"children", "nodes"})
        if (node.contains(list))
            for (const auto& child : node[list]) keys.merge(LayoutKeys(child));
    return keys;
}

// Every language value the language choice can give has its file, in the resources and in
// the raw-file folder, with the same keys as the others and every key a layout uses.
TEST(LanguageFiles, ShipInBothPlacesWithTheSameKeysAndEveryLayoutKey) {
    const auto assets = GameAssets();
    const auto layoutKeys = LayoutKeys(nlohmann::json::parse(ReadFile(assets / "Layout" / "Main.layout.json")));
    // With no keys found, the check of layout keys further down would pass without having compared
    // anything.
    ASSERT_FALSE(layoutKeys.empty());
    std::set<std::string> firstKeys;
    for (const std::string language : {LocalizationManager::chinese, LocalizationManager::english,
                                       LocalizationManager::japanese, LocalizationManager::russian}) {
        SCOPED_TRACE(language);
        // The value is the resource path: "Japanese.txt" names its file with the extension.
        const std::string text =
            ReadFile(assets / (language.ends_with(".txt") ? language : language + ".txt"));
        // Must come before text.back() below, which is undefined for an empty string.
        ASSERT_FALSE(text.empty());
        // The raw folder uses the language value as the whole file name: "raw/Chinese" stands
        // beside "Chinese.txt", but "raw/Japanese.txt" beside "Japanese.txt".
        EXPECT_EQ(ReadFile(assets / "raw" / language), text);
        EXPECT_NE(text.back(), '\n');
        // Counting starts at one because the last entry has no line break after it, as just
        // checked: "a=1\nb=2" has one break and two entries. A final line break would put the
        // count one too high.
        size_t entries = 1;
        for (char ch : text) entries += ch == '\n';
        Dictionary dic = Parse(text);
        EXPECT_EQ(dic.size(), entries) << "an entry without \"=\" or a key given twice";
        std::set<std::string> keys;
        for (const auto& [key, value] : dic) keys.insert(key);
        for (const std::string& key : layoutKeys) EXPECT_TRUE(keys.count(key)) << key;
        // The first language in the loop, Chinese, sets the keys that the other three are compared
        // with.
        if (firstKeys.empty())
            firstKeys = keys;
        else
            EXPECT_EQ(keys, firstKeys);
    }
}

// A missing or empty text turns into a marker naming its key, such as "(no tili_full)". An empty
// label on screen therefore can't match an empty entry in the file and pass unnoticed.
std::string ValueOf(const Dictionary& dic, const std::string& key) {
    auto it = dic.find(key);
    return it == dic.end() || it->second.empty() ? "(no " + key + ")" : it->second;
}

// The texts the game builds in code are the interface language's: the toasts and the full
// stamina message from its file, the list and intro titles in its own words.
TEST(LanguageFiles, TextsBuiltInCodeAreInTheInterfaceLanguage) {
    struct Case {
        const char* system;
        const char* file;
        const char* chapter;   // the first slot of the chapter list
        const char* question;  // the first entry of the question list
        const char* intro;     // the chapter intro's title
    };
    const Case cases[] = {
        {"zh-Hans", "Chinese.txt", "Stage.1", "QUESTION.1", "日记.01"},
        {"en", "English.txt", "Stage.1", "QUESTION.1", "Diary.01"},
        {"ja", "Japanese.txt", "第1章", "第1問", "日記 01"},
        {"ru", "Russian.txt", "Глава 1", "Вопрос 1", "Запись 01"},
    };
    const std::string list = "Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/";
    const std::string questions = "Canvas/ShowSectionQuestion/Question Scroll View/Viewport/Content/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        const Dictionary dic = Parse(ReadFile(GameAssets() / c.file));
        auto text = [&](const std::string& key) { return ValueOf(dic, key); };
        // The game is given a pointer to this host, so the host is declared first and destroyed
        // last.
        engine::RecordingHost host;
        Game game({.packs = {ThreeFilePack()},
                   .prefs = nlohmann::json{{"pd", 1}, {"tili", 990}, {"naozi", 100}, {"First", 1}},
                   .systemLanguage = c.system,
                   .host = &host});
        // The host records other calls besides toasts, so the search runs backwards to the newest
        // "makeToast". Its fallback differs from every marker ValueOf can return, so no toast and
        // no text never count as equal.
        auto lastToast = [&]() -> std::string {
            const auto& calls = host.calls();
            for (auto it = calls.rbegin(); it != calls.rend(); ++it)
                if (it->method == "makeToast") return std::get<std::string>(it->args.at(0));
            return "(no toast)";
        };
        game.Frames(100);  // past the start picture, on the start menu
        // One press brings up the quit hint; the test stops there, because a second press soon
        // after would quit.
        game.engine().input().PressKey(engine::Key::Escape);
        game.Frames(1);
        EXPECT_EQ(lastToast(), text("toast_quit"));

        UIGameManager& m = game.manager();
        m.panels().OpenPanel(PanelName::GamePanel);
        // No spot in the picture has been marked yet, which is the state that brings up this toast
        // in place of an answer.
        TapAt(game, "Canvas/GamePanel/UI/AnswerBtn");
        EXPECT_EQ(lastToast(), text("toast_no_mark"));
        TapAt(game, "Canvas/GamePanel/UI/TiliAddBtn");
        TapAt(game, "Canvas/Offers/TiWindow/Card/WatchBtn");
        // The message appears as the text of the window itself, not as a toast, hence the label is
        // read here.
        EXPECT_EQ(TextAt(game, "Canvas/Offers/TiWindow/Card/Text"), text("tili_full"));

        EXPECT_EQ(TextAt(game, list + "Stage1/Section1/TitleText"), c.chapter);
        m.panels().ClosePanel(PanelName::GamePanel);
        m.panels().OpenPanel(PanelName::ChoiceLevelPanel);
        game.Frames(1);
        // Choosing the chapter fills both the question list and the intro's title, so the two
        // checks below depend on this tap.
        TapAt(game, list + "Stage1/Section1");
        EXPECT_EQ(TextAt(game, questions + "Question1/TitleText"), c.question);
        EXPECT_EQ(TextAt(game, "Canvas/StageStrart/ShowText/Title"), c.intro);
        // Comparing with an empty list, rather than testing for emptiness, prints the errors
        // themselves on failure.
        EXPECT_EQ(game.errors(), std::vector<std::string>{});
    }
    // The Chinese is the game's own wording, kept to the character.
    const Dictionary zh = Parse(ReadFile(GameAssets() / "Chinese.txt"));
    EXPECT_EQ(ValueOf(zh, "toast_no_mark"), "请先点击图中您觉得可疑的地方~");
    EXPECT_EQ(ValueOf(zh, "toast_quit"), "再次按下返回退出!");
    EXPECT_EQ(ValueOf(zh, "tili_full"), "哇，体力爆表啦这么厉害，快来官方群炫耀炫耀");
}

}  // namespace
}  // namespace velmora::testing
