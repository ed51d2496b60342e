/*
 * Runs the velmora-check program as a separate process and judges it by its exit status and its
 * report: 0 for sound content, 1 for problems, 2 for a wrong command line. The built-in assets and
 * the example pack have to pass as they are. For the faults, each row of a table holds an edit and
 * the text expected of it; a shared test body copies the content into a temporary folder, applies
 * the edit and runs the checker there, so the shipped files stay untouched. The proof sheet tests
 * have the program write PNG files and compare colours at chosen points.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/ProofSheet.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 stands for a program that was not started or did not exit by itself; it equals
// none of the statuses the tests expect.
struct CheckRun {
    int status = -1;
    std::string output;
};

// Runs the checker through the shell. The arguments are pasted in as they stand, so callers wrap
// paths in Quoted. Standard error is joined to standard output, which puts problems, warnings and
// summary into one text to search.
CheckRun Check(const std::string& args) {
    CheckRun r;
    const std::string command = std::string("'") + VELMORA_CHECK + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    int status = pclose(pipe);
    // pclose gives a packed wait status, whose exit code may be taken out only after a normal
    // exit. A checker killed by a signal therefore gives -1 and fails the test instead of passing
    // for some exit code.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Keeps a path with spaces in one piece for the shell. The path itself must hold no single quote,
// which would end the quoting.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// A file that is missing or is not JSON makes parse throw, which fails the test at that point.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

void WriteText(const fs::path& p, const std::string& text) {
    // Binary mode keeps the bytes as given, so line breaks are not converted where a test depends
    // on them.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// The whole file is written anew, indented by two and with its keys in sorted order. The layout of
// the text may change, but its content only by the edit.
void EditJson(const fs::path& p, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = ReadJson(p);
    edit(j);
    WriteText(p, j.dump(2));
}

// The report's problem lines, without the summary and the warnings.
std::vector<std::string> ProblemLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    // rfind with position 0 asks whether the line begins with the prefix, so a problem line that
    // merely has "warning: " further along is kept.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("velmora-check: ", 0) != 0 && line.rfind("warning: ", 0) != 0) lines.push_back(line);
    return lines;
}

TEST(ContentCheck, TheBuiltInContentIsSound) {
    CheckRun r = Check(Quoted(VELMORA_ASSETS));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(ProblemLines(r.output).empty()) << r.output;
    // The casebook grows chapter by chapter: all of it checked, four sections each.
    int chapters = 0, sections = 0;
    const size_t at = r.output.find("content sound: 3 level-data files, ");
    ASSERT_NE(at, std::string::npos) << r.output;
    // sscanf returns how many numbers it stored, so 2 means that the text between them matched
    // too. Searching for the phrase first lets other lines stand before it.
    ASSERT_EQ(std::sscanf(r.output.c_str() + at, "content sound: 3 level-data files, %d chapters, %d sections", &chapters,
                          &sections),
              2)
        << r.output;
    // A lower bound, so that added chapters need no change here, while content that has gone
    // missing is still noticed. The sections are tied to the number read: 9 chapters have to give
    // 36.
    EXPECT_GE(chapters, 9);
    EXPECT_EQ(sections, 4 * chapters);
}

TEST(ContentCheck, TheExamplePackIsSound) {
    CheckRun r = Check("--pack " + Quoted(VELMORA_EXAMPLES "/level-pack") + " " + Quoted(VELMORA_ASSETS));
    EXPECT_EQ(r.status, 0) << r.output;
    // The counts are the pack's own: one level-data file, although the assets passed beside it
    // hold three.
    EXPECT_NE(r.output.find("1 level-data files, 1 chapters, 4 sections"), std::string::npos) << r.output;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A PNG's signature and header chunk claiming a size (the checker reads no further).
std::string PngHeader(uint32_t width, uint32_t height) {
    // The length is given because the literal holds zero bytes: built from the pointer alone, the
    // string would end after the first 8 of its 16 bytes.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Both sizes are written with the highest byte first, as PNG stores them: 600 is 0x258 and
    // becomes 00 00 02 58.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    return png + std::string("\x08\x06\0\0\0\0\0\0\0", 9);
}

// A final line break adds no line: "a\nb" and "a\nb\n" both count 2. That is why the case of the
// added line break expects its problem at this count plus 1.
int LineCount(const fs::path& file) {
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// One fault and what the report has to say of it. The edit may cause further problems beside the
// expected one, so their total is given as well; a row without a number expects exactly one.
struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& assets)> breakIt;
    std::string expected;  // a line of the report, or the part of one that names file, place and fault
    int problems = 1;
};
// GoogleTest finds this by its name and parameter type and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenCopy : public ::testing::TestWithParam<BrokenCase> {};

// A copy of the built-in assets with one fault: the checker names it and fails.
TEST_P(BrokenCopy, FailsNamingTheFileAndPlace) {
    testing_support::TempDir tmp;
    const fs::path assets = tmp.path() / "assets";
    fs::copy(VELMORA_ASSETS, assets, fs::copy_options::recursive);
    GetParam().breakIt(assets);
    CheckRun r = Check(Quoted(assets));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(GetParam().expected), std::string::npos) << r.output;
    // The total guards against both missed and surplus problems. The prefix before the number and
    // the line break after the noun keep 4 from matching inside 14, and "problem" from matching
    // "problems".
    const int n = GetParam().problems;
    EXPECT_NE(r.output.find("velmora-check: " + std::to_string(n) + (n == 1 ? " problem\n" : " problems\n")),
              std::string::npos)
        << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCopy,
    ::testing::Values(
        BrokenCase{"AnswerPointOutside",
                   [](const fs::path& a) {
                       // Points count from the picture's centre, so on a width of 600 the x values
                       // end at 300 and 420 is outside.
                       EditJson(a / "Json/Stage/Stage2.json",
                                [](nlohmann::json& j) { j["stage"][1]["section"][1]["answer_x"] = 420; });
                   },
                   "Json/Stage/Stage2.json: stage[1].section[1]: answer point (420, -126) lies outside the 600 x 800 "
                   "picture",
                   // and not on its clue, and the English and Russian files no longer match it
                   4},
        BrokenCase{"SectionRemoved",
                   [](const fs::path& a) {
                       // Index 3 is the fourth and last section. One problem is expected, so the
                       // translations, which still have four, raise no complaint of their own.
                       EditJson(a / "Json/Stage/Stage1.json",
                                [](nlohmann::json& j) { j["stage"][2]["section"].erase(3); });
                   },
                   "Json/Stage/Stage1.json: stage[2].section: holds 3 sections; every chapter has exactly 4"},
        BrokenCase{
            "MissingPicture", [](const fs::path& a) { fs::remove(a / "Texture/Image/illust/Stage3_2.svg"); },
            "Json/Stage/Stage3.json: stage[1].illust: the illustration \"Texture/Image/illust/Stage3_2\" does not "
            "exist"},
        BrokenCase{"LanguageFileEndsWithALineBreak",
                   [](const fs::path& a) {
                       // A language's text stands in two places, here Russian.txt and
                       // raw/Russian.txt. Both get the same content, which leaves the added break
                       // as the one fault to count.
                       const std::string text = ReadText(a / "Russian.txt");
                       WriteText(a / "Russian.txt", text + "\n");
                       WriteText(a / "raw/Russian.txt", text + "\n");
                   },
                   // The empty entry after the added break is one line past the shipped file's last.
                   "Russian.txt: line " + std::to_string(LineCount(fs::path(VELMORA_ASSETS) / "Russian.txt") + 1) +
                       ": the file ends with a line break"},
        BrokenCase{"LayoutKeyMissingFromOneLanguage",
                   [](const fs::path& a) {
                       // Japanese without its question title, in both of its places.
                       std::ifstream in(a / "Japanese.txt");
                       std::string text, line;
                       // The lines are joined again with a break before each one but the first, so
                       // the new text has none at its end; that would be a second fault, as the
                       // case above shows.
                       while (std::getline(in, line))
                           if (line.rfind("question_title=", 0) != 0) text += (text.empty() ? "" : "\n") + line;
                       WriteText(a / "Japanese.txt", text);
                       WriteText(a / "raw/Japanese.txt", text);
                   },
                   "Japanese.txt: no text for the key \"question_title\" that"},
        BrokenCase{"CodeKeyMissingFromEveryLanguage",
                   [](const fs::path& a) {
                       // The key is taken from all four languages, and each is reported once,
                       // hence 4 problems. The expected text names one of them.
                       for (const char* file : {"Chinese.txt", "English.txt", "Japanese.txt", "Russian.txt"}) {
                           std::ifstream in(a / file);
                           std::string text, line;
                           while (std::getline(in, line))
                               if (line.rfind("toast_no_mark=", 0) != 0) text += (text.empty() ? "" : "\n") + line;
                           // In the raw folder the Chinese and English texts have no extension,
                           // while the Japanese and Russian ones keep theirs.
                           const std::string raw = std::string(file) == "Chinese.txt"   ? "Chinese"
                                                   : std::string(file) == "English.txt" ? "English"
                                                                                        : file;
                           WriteText(a / file, text);
                           WriteText(a / "raw" / raw, text);
                       }
                   },
                   "Russian.txt: no text for the key \"toast_no_mark\" that the game's code uses",
                   4},
        BrokenCase{"TranslationWithAnotherAnswerPoint",
                   [](const fs::path& a) {
                       EditJson(a / "Json/Stage/Stage3_en.json",
                                [](nlohmann::json& j) { j["stage"][0]["section"][3]["answer_y"] = 0; });
                   },
                   "Json/Stage/Stage3_en.json: stage[0].section[3]: answer point, area, size or picture differs"},
        BrokenCase{"StretchedAnswerPicture",
                   [](const fs::path& a) {
                       // The translations are changed along with the first file. Otherwise they
                       // would no longer match it, and the stretched picture, 480 x 360 shown at
                       // 480 x 480, would not be the only problem.
                       for (const char* file : {"Stage1.json", "Stage1_en.json", "Stage1_ru.json"})
                           EditJson(a / "Json/Stage" / file,
                                    [](nlohmann::json& j) { j["stage"][0]["section"][0]["answer_h"] = 480; });
                   },
                   "Json/Stage/Stage1.json: stage[0].section[0]: answer picture is 480 x 360 but shown at 480 x 480"},
        // A few hundred bytes of PNG can claim a picture of gigabytes.
        BrokenCase{"PictureBeyondTheSizeLimit",
                   [](const fs::path& a) {
                       // The drawing is removed first, so that the PNG is the only picture left
                       // under this base name.
                       fs::remove(a / "Texture/Image/answer/Stage1_1_1.svg");
                       WriteText(a / "Texture/Image/answer/Stage1_1_1.png", PngHeader(30000, 22500));
                   },
                   "Texture/Image/answer/Stage1_1_1.png: 30000 x 22500 pixels is beyond the limit of 1 to 4096 "
                   "pixels a side"},
        BrokenCase{"SvgOfInfiniteSize",
                   [](const fs::path& a) {
                       const fs::path svg = a / "Texture/Image/illust/Stage1_1.svg";
                       std::string text = ReadText(svg);
                       // 11 is the length of width="600". The new value, 1e39, is beyond the
                       // largest float, about 3.4e38, and so reads as infinity, which the report
                       // shows as inf.
                       text.replace(text.find("width=\"600\""), 11, "width=\"1e39\"");
                       WriteText(svg, text);
                   },
                   "Texture/Image/illust/Stage1_1.svg: inf x 800 pixels is beyond the limit"},
        BrokenCase{"TextBeyondTheLengthLimit",
                   [](const fs::path& a) {
                       EditJson(a / "Json/Stage/Stage1.json", [](nlohmann::json& j) {
                           j["stage"][0]["section"][0]["question"] = std::string(5000, 'q');
                       });
                   },
                   "Json/Stage/Stage1.json: stage[0].section[0].question: is 5000 bytes long; a label draws at most "
                   "the first 4096"},
        BrokenCase{"LanguageTextBeyondTheLengthLimit",
                   [](const fs::path& a) {
                       // The value is one byte over the limit of 4096. The report gives 4097, so
                       // the key and its equals sign are not counted in.
                       for (const char* file : {"English.txt", "raw/English"}) {
                           std::string text = ReadText(a / file);
                           const std::string entry = "tap_continue=Tap anywhere to continue";
                           text.replace(text.find(entry), entry.size(), "tap_continue=" + std::string(4097, 't'));
                           WriteText(a / file, text);
                       }
                   },
                   "English.txt: line 1: is 4097 bytes long; a label draws at most the first 4096"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the languages of a pack held together (the example pack gives all four) ----

class BrokenTranslation : public ::testing::TestWithParam<BrokenCase> {};

// Works as the test on the built-in assets does, but damages a copy of the example pack and passes
// the assets unchanged beside it. The expected texts begin at the pack's own folder, so its name
// is put in front of them here.
TEST_P(BrokenTranslation, FailsNamingTheFileAndSection) {
    testing_support::TempDir tmp;
    const fs::path pack = tmp.path() / "pack";
    fs::copy(VELMORA_EXAMPLES "/level-pack", pack, fs::copy_options::recursive);
    GetParam().breakIt(pack);
    CheckRun r = Check("--pack " + Quoted(pack) + " " + Quoted(VELMORA_ASSETS));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("pack/" + GetParam().expected), std::string::npos) << r.output;
    const int n = GetParam().problems;
    EXPECT_NE(r.output.find("velmora-check: " + std::to_string(n) + (n == 1 ? " problem\n" : " problems\n")),
              std::string::npos)
        << r.output;
}

// Builds an edit of the first chapter in one language's file: "_ru" leads to Pack1_ru.json. The
// suffix is kept as a pointer and used only when the test runs, so it has to be a string literal
// or live as long.
std::function<void(const fs::path&)> EditLevel(const char* suffix, std::function<void(nlohmann::json& chapter)> edit) {
    return [suffix, edit](const fs::path& pack) {
        EditJson(pack / ("Json/Stage/Pack1" + std::string(suffix) + ".json"),
                 [&](nlohmann::json& j) { edit(j["stage"][0]); });
    };
}

// Each translation is held against the Chinese file section by section. Swapping the first two
// Russian sections gives 4 problems: two sections that differ and two numbers out of order. The
// texts are also checked by their script: no Han characters in English, Cyrillic expected in a
// Russian question, kana expected in a Japanese one, and no Cyrillic in Japanese.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTranslation,
    ::testing::Values(
        BrokenCase{"RussianSectionMissing", EditLevel("_ru", [](nlohmann::json& c) { c["section"].erase(3); }),
                   "Json/Stage/Pack1_ru.json: stage[0].section: holds 3 sections; every chapter has exactly 4"},
        BrokenCase{"RussianSectionsSwapped",
                   EditLevel("_ru", [](nlohmann::json& c) { std::swap(c["section"][0], c["section"][1]); }),
                   "Json/Stage/Pack1_ru.json: stage[0].section[0]: answer point, area, size or picture differs from "
                   "the Chinese file's",
                   // and both sections are numbered out of order
                   4},
        BrokenCase{"RussianAnswerPointDiffers",
                   EditLevel("_ru", [](nlohmann::json& c) { c["section"][1]["answer_x"] = 100; }),
                   "Json/Stage/Pack1_ru.json: stage[0].section[1]: answer point, area, size or picture differs from "
                   "the Chinese file's"},
        BrokenCase{"JapaneseSectionPictureDiffers",
                   EditLevel("_ja", [](nlohmann::json& c) { c["section"][2]["illust"] = "Pack1_1.png"; }),
                   "Json/Stage/Pack1_ja.json: stage[0].section[2]: answer point, area, size or picture differs from "
                   "the Chinese file's"},
        BrokenCase{"JapaneseHintEmpty", EditLevel("_ja", [](nlohmann::json& c) { c["section"][0]["hint"] = ""; }),
                   "Json/Stage/Pack1_ja.json: stage[0].section[0].hint: is empty"},
        BrokenCase{"ChineseTextInTheEnglishFile",
                   EditLevel("_en", [](nlohmann::json& c) { c["section"][2]["answer"] = "他的靴子放在门边。"; }),
                   "Json/Stage/Pack1_en.json: stage[0].section[2].answer: holds Han characters, in the English file"},
        BrokenCase{"EnglishQuestionInTheRussianFile",
                   EditLevel("_ru", [](nlohmann::json& c) { c["section"][3]["question"] = "When was the key hidden?"; }),
                   "Json/Stage/Pack1_ru.json: stage[0].section[3].question: holds no Cyrillic letters"},
        BrokenCase{"ChineseQuestionInTheJapaneseFile",
                   EditLevel("_ja", [](nlohmann::json& c) { c["section"][3]["question"] = "钥匙是什么时候被藏起来的？"; }),
                   "Json/Stage/Pack1_ja.json: stage[0].section[3].question: holds no kana"},
        BrokenCase{"RussianInTheJapaneseFile",
                   EditLevel("_ja", [](nlohmann::json& c) { c["stageName"] = "Пропавший ключ"; }),
                   "Json/Stage/Pack1_ja.json: stage[0].stageName: holds Cyrillic letters, in the Japanese file"},
        BrokenCase{"JapaneseFileMissing",
                   [](const fs::path& pack) { fs::remove(pack / "Json/Stage/Pack1_ja.json"); },
                   "Json/StageNum/StageConfig.json: stage[0].JaStagePath: the level-data file"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- answers held against the clues drawn (tests/fixtures/clues: a pack of four sections
// whose illustration marks a disc, a square, three prints and a ring) ----

void EditText(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = ReadText(p);
    // Replaces every occurrence and goes on searching behind the text just put in. A replacement
    // may contain the text it replaces, as when a shape is added before "</svg>"; searching from
    // the same place again would then never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    WriteText(p, text);
}

void EditSections(const fs::path& pack, const std::function<void(nlohmann::json& sections)>& edit) {
    EditJson(pack / "Json/Stage/Clues.json", [&](nlohmann::json& j) { edit(j["stage"][0]["section"]); });
}

// An edit that gives sections, by their place in the chapter, these answer areas.
std::function<void(const fs::path& pack)> Areas(std::vector<std::pair<int, const char*>> areas) {
    // The list is copied into the lambda because the edit runs long after the table has been
    // built. The areas are given as JSON text, so that a number such as 3e9 or -3000000000 reaches
    // the file through the parser, as a pack's own would. Sections count from 0.
    return [areas](const fs::path& pack) {
        EditSections(pack, [&](nlohmann::json& s) {
            for (const auto& [section, area] : areas) s[section]["answer_area"] = nlohmann::json::parse(area);
        });
    };
}

const fs::path kCluesSvg = "Texture/Image/illust/Clues.svg";

// Unlike BrokenCase, this one may expect several texts or no problem at all, and its edit may be
// null, which leaves the pack as drawn.
struct ClueCase {
    const char* name;
    std::function<void(const fs::path& pack)> edit;
    std::vector<std::string> expected;  // parts of lines of the report
    int problems;
};
void PrintTo(const ClueCase& c, std::ostream* os) { *os << c.name; }

class Clues : public ::testing::TestWithParam<ClueCase> {};

TEST_P(Clues, AnAnswerMustLieOnItsMarkedClue) {
    testing_support::TempDir tmp;
    const fs::path pack = tmp.path() / "clues";
    fs::copy(VELMORA_FIXTURES "/clues", pack, fs::copy_options::recursive);
    if (GetParam().edit) GetParam().edit(pack);
    CheckRun r = Check("--pack " + Quoted(pack) + " " + Quoted(VELMORA_ASSETS));
    const int n = GetParam().problems;
    // Any problem makes the status 1, while warnings alone leave it at 0. The problem lines are
    // counted without the warnings, so a pack that only draws a warning goes into the table with
    // 0.
    EXPECT_EQ(r.status, n ? 1 : 0) << r.output;
    EXPECT_EQ(static_cast<int>(ProblemLines(r.output).size()), n) << r.output;
    for (const std::string& line : GetParam().expected) EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

// Two frames meet in these cases. Answer points and areas count from the centre of the 600 x 800
// picture with y upwards; the drawing counts from its top left corner with y downwards. A drawn
// (x, y) is therefore (x - 300, 400 - y) in the level data: the ring at cx 300, cy 600 has its
// centre at (0, -200).
INSTANTIATE_TEST_SUITE_P(
    Cases, Clues,
    ::testing::Values(
        ClueCase{"AsDrawn", nullptr, {"content sound: 1 level-data files, 1 chapters, 4 sections"}, 0},
        ClueCase{"SwappedAnswerPoints",
                 [](const fs::path& p) {
                     // Both points still lie on a clue, but on each other's. This shows that a
                     // section is held against the clue of its own number and not against just any
                     // mark.
                     EditSections(p, [](nlohmann::json& s) {
                         std::swap(s[0]["answer_x"], s[1]["answer_x"]);
                         std::swap(s[0]["answer_y"], s[1]["answer_y"]);
                     });
                 },
                 {"clues/Json/Stage/Clues.json: stage[0].section[0]: answer point (130, 170) does not lie on the clue "
                  "\"clue-1\" of Texture/Image/illust/Clues (drawn at x from -182 to -118, y from 168 to 232)",
                  "stage[0].section[1]: answer point (-150, 200) does not lie on the clue \"clue-2\""},
                 2},
        ClueCase{"AMarkMissing", [](const fs::path& p) { EditText(p / kCluesSvg, "id=\"clue-4\"", "id=\"ring\""); },
                 {"stage[0].section[3]: the illustration Texture/Image/illust/Clues has no element with id=\"clue-4\""},
                 1},
        // What shows is what counts: a clue painted over is not there to be found.
        ClueCase{"AClueDrawnOver",
                 [](const fs::path& p) {
                     // The rectangle comes last in the file and is painted over the rest. It spans
                     // 100 to 200 across and 150 to 250 down, which is x from -200 to -100 and y
                     // from 150 to 250 in the level data, and so covers the whole of clue-1 (x
                     // from -182 to -118, y from 168 to 232).
                     EditText(p / kCluesSvg, "</svg>", "<rect x=\"100\" y=\"150\" width=\"100\" height=\"100\" fill=\"#F3EAD7\"/>\n</svg>");
                 },
                 {"stage[0].section[0]: the clue \"clue-1\" of Texture/Image/illust/Clues draws nothing that shows"},
                 1},
        // A pack drawn before the marks still passes, told once.
        ClueCase{"APackWithoutMarks",
                 [](const fs::path& p) {
                     // With all four marks gone the pack gets a warning and passes; with one gone
                     // and the others left, as in AMarkMissing, it is a problem.
                     for (const char* id : {"clue-1", "clue-2", "clue-3", "clue-4"}) EditText(p / kCluesSvg, id, "part");
                 },
                 {"warning: ", "Clues.svg: marks no clue (id=\"clue-N\")", "content sound"},
                 0},
        ClueCase{"AnAreaAlongTheTrail",
                 [](const fs::path& p) {
                     EditSections(p, [](nlohmann::json& s) {
                         s[2]["answer_area"] = nlohmann::json::parse(
                             R"([{"polygon": [[-112, -30], [-80, -30], [-8, -110], [-8, -150], [-40, -150], [-112, -70]]}])");
                     });
                 },
                 {"content sound"},
                 0},
        // A circle is judged by its centre, a polygon by how much of it lies on the clue.
        ClueCase{"AnAreaShapeOffTheClue",
                 [](const fs::path& p) {
                     // Of the four shapes, the first circle and the polygon along the trail are
                     // accepted. The second circle fails by its centre, although its radius of 60
                     // is the larger one. The square fails because just 36% of it lies on the
                     // clue.
                     EditSections(p, [](nlohmann::json& s) {
                         s[2]["answer_area"] = nlohmann::json::parse(
                             R"([{"circle": [-60, -90, 20]}, {"circle": [-30, -100, 60]},
                                 {"polygon": [[-112, -30], [-80, -30], [-8, -110], [-8, -150], [-40, -150], [-112, -70]]},
                                 {"polygon": [[-100, -30], [0, -30], [0, -130], [-100, -130]]}])");
                     });
                 },
                 {"stage[0].section[2].answer_area[1]: centre (-30, -100) does not lie on the clue \"clue-3\"",
                  "stage[0].section[2].answer_area[3]: 36% of the shape lies on the clue \"clue-3\""},
                 2},
        // The game's own tap tolerance round a point on a clue smaller than it.
        ClueCase{"AToleranceCircleRoundASmallClue",
                 [](const fs::path& p) {
                     EditSections(p, [](nlohmann::json& s) {
                         s[3]["answer_area"] = nlohmann::json::parse(R"([{"circle": [0, -200, 50]}])");
                     });
                 },
                 {"content sound"},
                 0},
        // The playthrough and the solved screen's ring take the answer point: the area must hold it.
        ClueCase{"AnAreaAwayFromTheAnswerPoint",
                 [](const fs::path& p) {
                     // The triangle passes below the answer point: at x = 130 its slanted side has
                     // risen from 140 to 150, and the point lies at y = 170.
                     EditSections(p, [](nlohmann::json& s) {
                         s[1]["answer_area"] = nlohmann::json::parse(R"([{"polygon": [[100, 140], [160, 140], [160, 160]]}])");
                     });
                 },
                 {"stage[0].section[1].answer_area: holds no shape around the answer point (130, 170)"},
                 1},
        // A section's own picture holds its clue: here the ring drawn further right than the chapter's.
        ClueCase{"ASectionsOwnPicture",
                 [](const fs::path& p) {
                     std::string own = ReadText(p / kCluesSvg);
                     own.replace(own.find("cx=\"300\" cy=\"600\""), 18, "cx=\"450\" cy=\"600\"");
                     WriteText(p / "Texture/Image/illust/Clues_4.svg", own);
                     EditSections(p, [](nlohmann::json& s) {
                         s[3]["illust"] = "Clues_4.png";
                         // The ring now drawn at cx 450 has its centre at 450 - 300 = 150, so the
                         // answer point moves with it; its y stays -200.
                         s[3]["answer_x"] = 150;
                     });
                 },
                 {"content sound"},
                 0},
        ClueCase{"ASectionsOwnPictureOnTheChaptersClue",
                 [](const fs::path& p) {
                     // The picture is copied unchanged, so its ring is still centred on x = 0, and
                     // the point at 150 misses it. The report names Clues_4, the section's own
                     // picture, and not the chapter's.
                     fs::copy_file(p / kCluesSvg, p / "Texture/Image/illust/Clues_4.svg");
                     EditSections(p, [](nlohmann::json& s) {
                         s[3]["illust"] = "Clues_4.png";
                         s[3]["answer_x"] = 150;
                     });
                 },
                 {"stage[0].section[3]: answer point (150, -200) does not lie on the clue \"clue-4\" of "
                  "Texture/Image/illust/Clues_4"},
                 1},
        ClueCase{"ASectionsOwnPictureMissing",
                 [](const fs::path& p) { EditSections(p, [](nlohmann::json& s) { s[3]["illust"] = "Nowhere.png"; }); },
                 {"clues/Json/Stage/Clues.json: stage[0].section[3].illust: the section's illustration "
                  "\"Texture/Image/illust/Nowhere\" does not exist"},
                 1},
        ClueCase{"ASectionsOwnPictureOfAnotherFrame",
                 [](const fs::path& p) {
                     // The drawing is half the size each way, with its ring at the matching place:
                     // (150, 300) doubled is (300, 600). What is wrong is the frame alone, and one
                     // problem is expected.
                     WriteText(p / "Texture/Image/illust/Clues_4.svg",
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"400\" viewBox=\"0 0 300 400\">"
                               "<circle id=\"clue-4\" cx=\"150\" cy=\"300\" r=\"14\"/></svg>");
                     EditSections(p, [](nlohmann::json& s) { s[3]["illust"] = "Clues_4.png"; });
                 },
                 {"stage[0].section[3].illust: the section's illustration is 300 x 400, not 600 x 800"},
                 1},
        ClueCase{"AnAreaCircleOutsideThePicture",
                 [](const fs::path& p) {
                     EditSections(p, [](nlohmann::json& s) {
                         // The right edge lies at 300, so a centre at 310 is outside. Two problems
                         // are counted for it, as a centre is also held against the clue; the next
                         // case shows both messages for (1e308, -90).
                         s[1]["answer_area"] = nlohmann::json::parse(R"([{"circle": [130, 170, 40]}, {"circle": [310, 170, 40]}])");
                     });
                 },
                 {"stage[0].section[1].answer_area[1]: centre (310, 170) lies outside the 600 x 800 picture"},
                 2},
        // Numbers far beyond the picture are told as written, and no further reckoning overflows on them.
        ClueCase{"AreaNumbersFarBeyondThePicture",
                 Areas({{0, R"([{"circle": [-150, 200, 40]},
                                {"polygon": [[-3000000000, 190], [-140, 190], [-140, 3e9]]}])"},
                        {1, R"([{"circle": [130, 170, 40]}, {"polygon": [[120, 160], [1e300, 160], [120, -1e300]]}])"},
                        {2, R"([{"circle": [-60, -90, 40]}, {"circle": [1e308, -90, 40]}])"}}),
                 {"stage[0].section[0].answer_area[1]: corner (-3000000000, 190) lies outside the 600 x 800 picture",
                  "stage[0].section[1].answer_area[1]: corner (1e300, 160) lies outside the 600 x 800 picture",
                  "stage[0].section[2].answer_area[1]: centre (1e308, -90) lies outside the 600 x 800 picture",
                  "stage[0].section[2].answer_area[1]: centre (1e308, -90) does not lie on the clue \"clue-3\""},
                 6},
        // The game refuses a circle larger than the picture: it would take every tap.
        ClueCase{"AreaCircleLargerThanThePicture", Areas({{1, R"([{"circle": [130, 170, 1e308]}])"}}),
                 {"clues/Json/Stage/Clues.json: stage[0].section[1].answer_area[0].circle: the radius 1e308 is larger "
                  "than the picture (at most 400)"},
                 1},
        ClueCase{"AreaCircleAsLargeAsThePicture", Areas({{1, R"([{"circle": [130, 170, 400]}])"}}), {"content sound"},
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentCheck, APackIsCheckedOverTheAssetsItFallsBackOn) {
    testing_support::TempDir tmp;
    const fs::path pack = tmp.path() / "pack";
    fs::copy(VELMORA_EXAMPLES "/level-pack", pack, fs::copy_options::recursive);
    // The pack names a picture that neither it nor the assets have, and one that only the assets have.
    EditJson(pack / "Json/Stage/Pack1.json", [](nlohmann::json& j) {
        j["stage"][0]["section"][0]["answer_image"] = "Nowhere.png";
        // This name has to be found in the assets, so the report must not mention it; the search
        // further down checks that. Without the fallback both names would be reported.
        j["stage"][0]["section"][1]["answer_image"] = "Stage1_1_1.png";
    });
    CheckRun r = Check("--pack " + Quoted(pack) + " " + Quoted(VELMORA_ASSETS));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("pack/Json/Stage/Pack1.json: stage[0].section[0].answer_image: the answer picture "
                            "\"Texture/Image/answer/Nowhere\" does not exist"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Stage1_1_1"), std::string::npos) << r.output;
}

TEST(ContentCheck, AWrongCommandLineIsAUsageError) {
    // In turn: an option without its value, an unknown option, a folder that does not exist,
    // --proof without its folder, a language without --proof, and a language the program does not
    // know. Each has to give status 2 and the usage text, apart from the 1 that faulty content
    // gives.
    for (const std::string args : {"--pack", "--frobnicate", "/no/such/folder", "--proof", "--language en",
                                   "--proof sheets --language tlh"}) {
        CheckRun r = Check(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: velmora-check"), std::string::npos) << r.output;
    }
}

// ---- proof sheets (tests/fixtures/proof: one file of two chapters on a plain picture; in
// chapter 1 section 1 answers in a circle, 2 in a square, 3 by its point, and 4 has a picture
// of its own) ----

struct Rgb {
    int r, g, b;
};
// The first two are the plain colours of the fixture's pictures, kOutline is the line drawn round
// an answer, and kNoPicture fills the place of a picture that does not load.
constexpr Rgb kChapterPicture{0xE0, 0xB5, 0x67}, kOwnPicture{0x2F, 0x48, 0x58}, kOutline{0xC0, 0x39, 0x2B},
    kNoPicture{0xE2, 0xD3, 0xB5};

// A loaded sheet, ready for reading single pixels. When the file cannot be loaded, pixels stays
// null; At does not test for that, so the tests assert it before the first reading.
struct Sheet {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> pixels{nullptr, SDL_FreeSurface};

    explicit Sheet(const fs::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.string().c_str())) {
            // Converted to one fixed format, whatever the PNG holds, since At reads four bytes a
            // pixel and takes the channels out by fixed shifts. The conversion makes a new
            // surface, so the loaded one is freed at once.
            pixels.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
            SDL_FreeSurface(loaded);
        }
    }
    // The colour at a point of a section's picture, in the picture's frame (origin at the centre, y up).
    Rgb At(int position, double x, double y) const {
        const SDL_Rect r = velmora::check::ProofPictureRect(position);
        // Shifts the origin from the centre to the top left corner and turns y over: the point
        // (-91, 200) is read 209 pixels right of and 200 below the picture's corner on the sheet.
        const int px = r.x + static_cast<int>(std::floor(x + 300)), py = r.y + static_cast<int>(std::floor(400 - y));
        // The pitch is the length of a row in bytes and may include padding, so it is divided by 4
        // to step in pixels, and the width is not used in its place.
        const Uint32 v = static_cast<const Uint32*>(pixels->pixels)[py * pixels->pitch / 4 + px];
        return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
    }
};

// Allows each channel to be off by up to 8. The colours compared stay apart all the same:
// kChapterPicture and kNoPicture, the closest in red, differ by 30 in green.
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8; }

std::string Shown(Rgb c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

TEST(ProofSheets, OnePerChapterWithWhereATapIsRightOutlinedAsTheGameJudgesIt) {
    testing_support::TempDir tmp;
    CheckRun r = Check("--pack " + Quoted(VELMORA_FIXTURES "/proof") + " --proof " + Quoted(tmp.path() / "sheets") + " " +
                       Quoted(VELMORA_ASSETS));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("velmora-check: 2 proof sheets in Chinese in "), std::string::npos) << r.output;
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(tmp.path() / "sheets")) written.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared. The comparison also fails on any file beyond these two.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"file1_chapter1.png", "file1_chapter2.png"}));

    const Sheet sheet(tmp.path() / "sheets" / "file1_chapter1.png");
    ASSERT_TRUE(sheet.pixels) << IMG_GetError();
    // Positions count from 0, so section 4 is position 3. The first three sections are each read
    // on the edge, inside it and beyond it, which shows that the area is outlined and not filled.
    // For the section without an area the points lie 49, 30 and 70 left of x = 0, on either side
    // of the line drawn at 50.
    const struct {
        const char* name;
        int position;
        double x, y;
        Rgb expected;
    } cases[] = {
        {"circle: on its edge", 0, -91, 200, kOutline},
        {"circle: inside, off the edge", 0, -150, 230, kChapterPicture},
        {"circle: beside it", 0, -70, 200, kChapterPicture},
        {"square: on its left side", 1, 50, 25, kOutline},
        {"square: inside", 1, 100, 60, kChapterPicture},
        {"square: left of it", 1, 30, 25, kChapterPicture},
        {"no area: on the 50 round the point", 2, -49, -200, kOutline},
        {"no area: inside the 50", 2, -30, -200, kChapterPicture},
        {"no area: beyond the 50", 2, -70, -200, kChapterPicture},
        {"its own picture", 3, 100, 100, kOwnPicture},
        {"its own picture: on the 50 round its point", 3, -100, -149, kOutline},
    };
    for (const auto& c : cases) {
        const Rgb got = sheet.At(c.position, c.x, c.y);
        EXPECT_TRUE(Near(got, c.expected)) << c.name << ": " << Shown(got) << ", expected " << Shown(c.expected);
    }
}

// The texts come from the language's level file; a language the index names no file for is said.
TEST(ProofSheets, InTheLanguageChosen) {
    testing_support::TempDir tmp;
    // Each language writes to a folder of its own, named after it, so that sheets with the same
    // file name do not overwrite one another.
    auto sheets = [&](const std::string& language) {
        return Check("--pack " + Quoted(VELMORA_FIXTURES "/proof") + " --proof " + Quoted(tmp.path() / language) +
                     " --language " + language + " " + Quoted(VELMORA_ASSETS));
    };
    for (const char* language : {"zh-Hans", "en"}) {
        CheckRun r = sheets(language);
        EXPECT_EQ(r.status, 0) << r.output;
    }
    // The same pictures, other texts.
    const Sheet zh(tmp.path() / "zh-Hans/file1_chapter2.png"), en(tmp.path() / "en/file1_chapter2.png");
    ASSERT_TRUE(zh.pixels && en.pixels);
    // Rows are compared one by one below, so the sheets must agree in height first.
    ASSERT_EQ(zh.pixels->h, en.pixels->h);
    const SDL_Rect picture = velmora::check::ProofPictureRect(0);
    auto row = [&](const Sheet& s, int y, int from, int to) {
        const auto* line = static_cast<const Uint32*>(s.pixels->pixels) + y * s.pixels->pitch / 4;
        return std::vector<Uint32>(line + from, line + to);
    };
    bool picturesSame = true, textsDiffer = false;
    for (int y = picture.y; y < picture.y + picture.h; ++y) {
        // The two flags gather in opposite ways: the pictures must be equal in every row, while
        // one differing row is enough for the texts. Blank rows between the lines of text are
        // equal in both languages and do no harm. The text is read from the 480 pixels right of
        // the picture.
        picturesSame &= row(zh, y, picture.x, picture.x + picture.w) == row(en, y, picture.x, picture.x + picture.w);
        textsDiffer |= row(zh, y, picture.x + picture.w, picture.x + picture.w + 480) !=
                       row(en, y, picture.x + picture.w, picture.x + picture.w + 480);
    }
    EXPECT_TRUE(picturesSame);
    EXPECT_TRUE(textsDiffer);

    CheckRun ru = sheets("ru");
    // A file without the chosen language is a warning and not a failure, so the status stays 0.
    // The folder is still made: is_empty throws on a path that does not exist, so the last check
    // asks for a folder that is there and holds nothing.
    EXPECT_EQ(ru.status, 0) << ru.output;
    EXPECT_NE(ru.output.find("warning: Json/StageNum/StageConfig: stage[0].RuStagePath: names no Russian level file: "
                             "file 1 has no proof sheets in Russian"),
              std::string::npos)
        << ru.output;
    EXPECT_TRUE(fs::is_empty(tmp.path() / "ru"));
}

TEST(ProofSheets, APictureThatDoesNotLoadIsSaidOnTheSheetAndFails) {
    testing_support::TempDir tmp;
    const fs::path pack = tmp.path() / "proof";
    fs::copy(VELMORA_FIXTURES "/proof", pack, fs::copy_options::recursive);
    // A PNG of the right size, as the checker reads its header, with nothing after it to decode.
    fs::remove(pack / "Texture/Image/illust/Proof_1b.svg");
    // The header states the expected 600 x 800, so the content check has nothing to report, and
    // the fault comes out only when the picture is decoded for the sheet.
    WriteText(pack / "Texture/Image/illust/Proof_1b.png", PngHeader(600, 800));
    CheckRun r = Check("--pack " + Quoted(pack) + " --proof " + Quoted(tmp.path() / "sheets") + " " + Quoted(VELMORA_ASSETS));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("file1_chapter1.png: section 4: the picture \"Texture/Image/illust/Proof_1b\" does not load"),
              std::string::npos)
        << r.output;
    const Sheet sheet(tmp.path() / "sheets" / "file1_chapter1.png");
    ASSERT_TRUE(sheet.pixels) << r.output;
    // The sheet is written despite the failure: section 4 shows the fill colour in the picture's
    // place, and section 1 keeps its picture.
    EXPECT_TRUE(Near(sheet.At(3, 100, 100), kNoPicture)) << Shown(sheet.At(3, 100, 100));
    EXPECT_TRUE(Near(sheet.At(0, 100, 100), kChapterPicture));
}

TEST(ProofSheets, AFolderThatCannotBeWrittenFails) {
    testing_support::TempDir tmp;
    // A plain file stands where the parent folder would have to be. No folder can be made beneath
    // it, whatever rights the tests run with, which a write-protected folder would not ensure.
    WriteText(tmp.path() / "a-file", "");
    CheckRun r = Check("--proof " + Quoted(tmp.path() / "a-file" / "sheets") + " " + Quoted(VELMORA_ASSETS));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("a-file/sheets: the proof sheets' folder cannot be written"), std::string::npos) << r.output;
}

}  // namespace
