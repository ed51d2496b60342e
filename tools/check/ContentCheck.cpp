/*
 * Checks a game's content folders without playing it and returns what it finds as problems and
 * warnings. One Checker does a whole run: it goes through the level-data index, the level files
 * and their translations, then one fixed picture, then the language files and layouts. Each path
 * is first resolved through the engine's resources, whose last log line is kept to explain a
 * failed lookup. Illustrations are drawn twice per clue, with and without the marked element, and
 * the pixels that change show where an answer may lie. Layouts and code constants supply the text
 * keys that the language files must hold.
 */
#include "check/ContentCheck.h"

#include "check/TextFit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "core/AnswerArea.h"
#include "core/GameDataManager.h"
#include "core/LevelData.h"
#include "core/LevelDataError.h"
#include "core/TextScripts.h"
#include "engine/ContentLimits.h"
#include "engine/Files.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/drawing/TextureCache.h"
#include "core/LocalizationManager.h"
#include "navigation/QKQuestion.h"
#include "navigation/QKZhangJie.h"
#include "navigation/QKZhangJieStrart.h"
#include "play/QKYouXiImage.h"
#include "services/ADRet.h"
#include "services/QKSheZhiPanel.h"
#include "services/TtadManager.h"

namespace velmora::check {

namespace {

namespace fs = std::filesystem;
using engine::ResourceKind;

// The puzzle picture's frame, as the game judges taps in it.
constexpr int kFrameHalfWidth = kPictureHalfWidth;
// Several messages below spell these bounds out as "600 x 800" and "x from -300 to 300, y from
// -400 to 400", so a change to the constants needs those texts changed with it.
constexpr int kFrameHalfHeight = kPictureHalfHeight;

// Erases ".png" wherever it stands, not just at the end, and matches case: "a.png" gives "a",
// "a.png.b" gives "a.b", and "a.PNG" stays. Level data may thus name a picture with or without the
// extension, while the resource path is built without it.
std::string RemovePng(std::string s) {
    for (size_t at = s.find(".png"); at != std::string::npos; at = s.find(".png", at)) s.erase(at, 4);
    return s;
}

std::string At(const std::string& base, std::string_view key) { return base + "." + std::string(key); }

// Elements SDL2_image's rasteriser drops or draws wrong.
std::vector<std::string> UndrawableElements(std::string_view svg) {
    // "svg" is in the list for the sake of nested ones; the root element itself is allowed for
    // when the count is judged.
    static const char* kTags[] = {"text", "use", "image", "filter", "clipPath", "mask", "pattern", "symbol", "svg"};
    std::vector<std::string> found;
    for (const char* tag : kTags) {
        const std::string open = "<" + std::string(tag);
        int count = 0;
        // The character after the name must end it, so "<text" does not count a "<textPath". When
        // the string stops right after the name, next is '\0' and nothing is counted.
        for (size_t at = svg.find(open); at != std::string_view::npos; at = svg.find(open, at + 1)) {
            char next = at + open.size() < svg.size() ? svg[at + open.size()] : '\0';
            if (next == '>' || next == '/' || next == ' ' || next == '\n' || next == '\t' || next == '\r') ++count;
        }
        // The first <svg> is the root, so that tag is reported from the second one on, while one
        // occurrence of any other tag is enough. Each tag is listed once, however often it occurs.
        const bool nested = std::string_view(tag) == "svg";
        if (count > (nested ? 1 : 0)) found.push_back(nested ? "a nested <svg>" : "<" + std::string(tag) + ">");
    }
    return found;
}

// Reads a lead byte, derives from it how many continuation bytes must follow, and checks that each
// has the form 10xxxxxx. An empty string passes.
bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes: 0 for ASCII, 1 to 3 for the longer forms, and -1
        // for a byte that cannot start a character, such as a stray continuation byte.
        const int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // Rejects a sequence cut off by the end of the text before the loop reads past it. In a
        // text of 5 bytes, a three-byte character starting at index 3 has n = 2, and 3 + 2 >= 5
        // fails; starting at index 2 it fits.
        if (n < 0 || i + n >= s.size() + (n == 0)) return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// How far from a drawn pixel of its clue the answer point may lie, in picture units (pixels at
// 600 x 800), inside the box the clue's pixels span: the middle of a ring of keys, a point
// between scattered shards. A third of the tap radius, so a point on a neighbour still fails.
constexpr int kClueMargin = 16;
// The least part of each answer-area polygon that lies on (or within the margin of) its clue.
// A circle is held by its centre instead, like the answer point: a tap tolerance round a point
// on a small clue (a key, a seal) is mostly off it by design.
constexpr double kAreaOnClue = 0.5;

// LoadIllustration searches for the same "clue-" prefix to decide whether a picture is marked at
// all, so the two must change together.
std::string ClueId(int sectionId) { return "clue-" + std::to_string(sectionId); }

// Where the element with this id opens ("<g id=..."), or npos.
size_t ElementWithId(std::string_view svg, const std::string& id) {
    // XML allows either quote around an attribute value. The closing quote is part of the search,
    // so "clue-1" does not match "clue-12".
    for (const char* quote : {"\"", "'"}) {
        const std::string attr = "id=" + std::string(quote) + id + quote;
        for (size_t at = svg.find(attr); at != std::string_view::npos; at = svg.find(attr, at + 1)) {
            // White space must stand before the attribute, otherwise "data-id=" would match as
            // well.
            if (at == 0 || !std::isspace(static_cast<unsigned char>(svg[at - 1]))) continue;
            // The nearest '<' before the match opens the element, provided no '>' closes it first.
            // A '>' in between means the match stands in text between tags, and the search goes
            // on.
            const size_t open = svg.rfind('<', at);
            if (open != std::string_view::npos && svg.find('>', open) > at) return open;
        }
    }
    return std::string_view::npos;
}

// The picture with that element (and all it holds) not drawn.
std::string WithoutElement(std::string_view svg, size_t open) {
    // Moves to the end of the element's name, where a new attribute can go: "<g id=..." becomes
    // "<g display="none" id=...". The offset must come from ElementWithId on this same text, since
    // it is used unchecked as the position of the '<'.
    size_t name = open + 1;
    while (name < svg.size() && !std::isspace(static_cast<unsigned char>(svg[name])) && svg[name] != '>' &&
           svg[name] != '/')
        ++name;
    std::string out(svg);
    out.insert(name, " display=\"none\"");
    return out;
}

// The frame has its origin in the middle of the picture, and its edges count as inside: (300,
// -400) passes, (300.5, 0) does not.
bool InFrame(double x, double y) { return std::abs(x) <= kFrameHalfWidth && std::abs(y) <= kFrameHalfHeight; }

// Which pixels of a 600 x 800 raster an element draws: those that change when it is left out.
class ClueMask {
public:
    // Compares two renderings of one picture byte by byte. It gives nothing when either drawing
    // failed or when the surfaces do not match, so a caller can tell "could not compare" from a
    // mask that is merely Empty().
    static std::optional<ClueMask> Between(SDL_Surface* whole, SDL_Surface* without) {
        // The loops below step four bytes per pixel and compare channel with channel, so both
        // surfaces need the same pixel format and size. The fixed 600 x 800 size also lets On()
        // index the mask by the frame's width.
        if (!whole || !without || whole->w != 2 * kFrameHalfWidth || whole->h != 2 * kFrameHalfHeight ||
            without->w != whole->w || without->h != whole->h || whole->format->format != without->format->format ||
            whole->format->BytesPerPixel != 4)
            return std::nullopt;
        ClueMask m;
        m.on_.assign(static_cast<size_t>(whole->w) * whole->h, false);
        for (int y = 0; y < whole->h; ++y) {
            // Rows are addressed by pitch, since SDL may pad a row beyond its visible pixels, and
            // the two surfaces may be padded differently.
            const auto* a = static_cast<const uint8_t*>(whole->pixels) + static_cast<size_t>(y) * whole->pitch;
            const auto* b = static_cast<const uint8_t*>(without->pixels) + static_cast<size_t>(y) * without->pitch;
            // One channel that differs by more than kChannelStep is enough to mark the pixel: a
            // difference of 24 is ignored, 25 counts. Alpha is compared like the colours.
            for (int x = 0; x < whole->w; ++x)
                for (int c = 0; c < 4; ++c)
                    if (std::abs(a[4 * x + c] - b[4 * x + c]) > kChannelStep) {
                        m.on_[static_cast<size_t>(y) * whole->w + x] = true;
                        m.Extend(x, y);
                        break;
                    }
        }
        return m;
    }

    // The box starts inverted, with left_ at 600 and right_ at -1, and the first marked pixel sets
    // both to its own column. So left_ stays greater than right_ only while nothing has been
    // marked.
    bool Empty() const { return left_ > right_; }

    // Whether a point of the picture's frame lies inside the drawn pixels' box and within the
    // margin of one of them.
    bool Near(double fx, double fy) const {
        // Has to come before the conversion to int below: a far-off coordinate from the level data
        // might not fit in one.
        if (!InFrame(fx, fy)) return false;
        // The frame's y runs up from the centre and the raster's runs down from the top, so y is
        // turned over: (-300, 400) is pixel (0, 0) and (0, 0) is pixel (300, 400).
        const int px = static_cast<int>(std::floor(fx + kFrameHalfWidth)), py = static_cast<int>(std::floor(kFrameHalfHeight - fy));
        // The margin bridges gaps inside the clue but does not widen its box. With drawn columns
        // 100 to 140, a point in column 141 fails though its neighbour is drawn.
        if (px < left_ || px > right_ || py < top_ || py > bottom_) return false;
        // Scans a square but accepts a disc: with a margin of 16, a drawn pixel 16 columns away in
        // the same row counts, and one at (11, 11) does too (242 <= 256), but one at (12, 12) does
        // not (288).
        for (int y = py - kClueMargin; y <= py + kClueMargin; ++y)
            for (int x = px - kClueMargin; x <= px + kClueMargin; ++x)
                if ((x - px) * (x - px) + (y - py) * (y - py) <= kClueMargin * kClueMargin && On(x, y)) return true;
        return false;
    }

    // "x from -40 to 12, y from -100 to -60" in the picture's frame.
    std::string Extent() const {
        // A pixel covers a whole unit, so the far edges get one more: columns 260 to 311 read as x
        // from -40 to 12, and rows 460 to 499 as y from -100 to -60. The mask must not be empty,
        // or the inverted start values would be printed.
        return "x from " + std::to_string(left_ - kFrameHalfWidth) + " to " + std::to_string(right_ + 1 - kFrameHalfWidth) +
               ", y from " + std::to_string(kFrameHalfHeight - bottom_ - 1) + " to " +
               std::to_string(kFrameHalfHeight - top_);
    }

private:
    static constexpr int kChannelStep = 24;  // of 255: less is the rasteriser's own noise
    // Near() may ask for pixels up to the margin beyond the raster, so positions outside it have
    // to answer false instead of indexing on_.
    bool On(int x, int y) const {
        return x >= 0 && y >= 0 && x < 2 * kFrameHalfWidth && y < 2 * kFrameHalfHeight &&
               on_[static_cast<size_t>(y) * 2 * kFrameHalfWidth + x];
    }
    void Extend(int x, int y) {
        left_ = std::min(left_, x), right_ = std::max(right_, x), top_ = std::min(top_, y), bottom_ = std::max(bottom_, y);
    }
    std::vector<bool> on_;
    // An inverted box, so that the first call of Extend() replaces all four bounds and Empty()
    // needs no flag of its own.
    int left_ = 2 * kFrameHalfWidth, right_ = -1, top_ = 2 * kFrameHalfHeight, bottom_ = -1;
};

std::string Point(double x, double y) { return "(" + engine::NumberText(x) + ", " + engine::NumberText(y) + ")"; }

class Checker {
public:
    // The log callback writes to this object's lastLog_ through the captured pointer, so a Checker
    // must stay where it was built. roots_ lists the packs before the assets, and Display() tries
    // them in that order.
    Checker(const fs::path& assets, const std::vector<fs::path>& packs)
        : log_([this](engine::LogLevel, std::string_view line) { lastLog_ = std::string(line); }),
          resources_(assets, packs, log_),
          assets_(assets),
          packs_(packs) {
        for (const fs::path& p : packs) roots_.push_back(p);
        roots_.push_back(assets);
    }

    Report Run() {
        std::string why;
        // Must come before CheckLevelData(), which uses fit_ for each level file. When measuring
        // is not possible, that is a warning and the other checks still run.
        fit_ = TextFit::Measure(assets_, packs_, why);
        if (!fit_) Warn(assets_.string(), "", "the level texts are not checked against their boxes: " + why);
        CheckLevelData();
        CheckFixedPictures();
        CheckLanguagesAndLayouts();
        // Moves the report out, and the picture cache stays filled, so Run() is meant for one call
        // per Checker.
        return std::move(report_);
    }

private:
    void Add(std::string file, std::string place, std::string message) {
        report_.problems.push_back({std::move(file), std::move(place), std::move(message)});
    }
    void Warn(std::string file, std::string place, std::string message) {
        report_.warnings.push_back({std::move(file), std::move(place), std::move(message)});
    }

    // A resolved file as the user named its folder: "assets/Json/Stage/Stage1.json".
    std::string Display(const fs::path& file) const {
        std::error_code ec;
        // lexically_relative compares path text without looking at the disk, so each root is made
        // canonical first. The answer is then put together from the root as it was passed in,
        // which keeps the name the user knows. A root that cannot be resolved is skipped.
        for (const fs::path& root : roots_) {
            fs::path real = fs::canonical(root, ec);
            if (ec) continue;
            fs::path rel = file.lexically_relative(real);
            // A relative path that starts with ".." leads out of this root, and an empty one means
            // the two paths have no relation. When no root fits, the full path is returned.
            if (!rel.empty() && *rel.begin() != "..") return (root / rel).string();
        }
        return file.string();
    }

    // Clears lastLog_ first, so that what is in it afterwards was logged by this lookup. Missing()
    // quotes that line and therefore has to be called directly after the failed Resolve(), before
    // any other lookup.
    std::optional<fs::path> Resolve(std::string_view path, ResourceKind kind) {
        lastLog_.clear();
        return resources_.Resolve(path, kind);
    }

    std::string Missing(std::string_view what, std::string_view path) {
        std::string m = std::string(what) + " " + Quote(path) + " does not exist";
        if (!lastLog_.empty()) m += " (" + lastLog_ + ")";
        return m;
    }

    // Checks a picture the game loads by resource path; its size, when it can be read.
    std::optional<engine::Vec2> CheckPicture(const std::string& path, std::string_view what, const std::string& from,
                                             const std::string& place) {
        // A picture that cannot be found is reported for every place that names it. Faults of the
        // file itself go under its own name, and once only, because later calls find it in the
        // cache.
        auto file = Resolve(path, ResourceKind::Picture);
        if (!file) {
            Add(from, place, Missing(what, path));
            return std::nullopt;
        }
        const std::string shown = Display(*file);
        auto cached = pictures_.find(shown);
        if (cached != pictures_.end()) return cached->second;
        // Counted after the cache lookup, so the report's number is of distinct files, not of
        // references to them.
        ++report_.pictures;
        std::optional<engine::Vec2> size;
        auto data = engine::ReadWholeFile(*file);
        if (!data) {
            Add(shown, "", "cannot be read");
        } else if (file->extension() == ".svg") {
            // An SVG is recognised by its extension and sized from its text; other files are
            // judged by their header, whatever they are called.
            size = sdl::SvgSize(*data);
            if (!size) Add(shown, "", "an SVG without a width and height or a viewBox: the game refuses it");
            for (const std::string& element : UndrawableElements(*data))
                Add(shown, "", "uses " + element + ", which the game's SVG rasteriser does not draw");
        } else if (auto header = engine::ReadPictureHeader(*data)) {
            size = engine::Vec2{static_cast<float>(header->width), static_cast<float>(header->height)};
        } else {
            Add(shown, "", "not a PNG or JPEG picture: the game refuses it");
        }
        if (size) {
            // A size the game refuses is dropped after it is reported, so callers that get a size
            // can compare it without repeating this test.
            if (std::string problem = engine::PictureSizeProblem(size->x, size->y); !problem.empty()) {
                Add(shown, "", problem + ": the game refuses it");
                size.reset();
            }
        }
        // Stored even without a size: an unusable picture is then remembered as such, and its
        // faults are not reported again.
        pictures_.emplace(shown, size);
        return size;
    }

    // ---- level data ----

    void CheckLevelData() {
        // Without a readable index there are no entries to follow, so each early return below ends
        // the level-data checks; the pictures, languages and layouts are still checked by Run().
        const std::string indexPath = "Json/StageNum/StageConfig";
        auto indexFile = Resolve(indexPath, ResourceKind::LevelData);
        if (!indexFile) {
            Add(indexPath, "", Missing("the level-data index", indexPath));
            return;
        }
        const std::string indexShown = Display(*indexFile);
        auto text = engine::ReadWholeFile(*indexFile);
        if (!text || text->empty()) {
            Add(indexShown, "", "empty or unreadable: the game starts with no level data");
            return;
        }
        StageConfigData index;
        try {
            index = GameDataManager::ParseStageConfig(*text);
        } catch (const LevelDataError& e) {
            Add(indexShown, "", e.what());
            return;
        }
        if (index.stageNum < 1) Add(indexShown, "stageNum", "is " + std::to_string(index.stageNum) + ": no level-data file is loaded");
        if (index.stageNum > static_cast<int>(index.stage.size()))
            Add(indexShown, "stageNum", "is " + std::to_string(index.stageNum) + " but the index has " +
                                            std::to_string(index.stage.size()) + " entries");
        // The number of entries whose files are looked at, held between 0 and the entries there
        // are: a stageNum of 5 with 3 entries gives 3, and -1 gives 0.
        const int files = std::min<int>(std::max(index.stageNum, 0), static_cast<int>(index.stage.size()));
        for (int k = 0; k < static_cast<int>(index.stage.size()); ++k) {
            const UseStageData& entry = index.stage[k];
            const std::string at = "stage[" + std::to_string(k) + "]";
            // Ids count from one and positions from zero, so entry 0 must have stageId 1.
            if (entry.stageId != k + 1)
                Add(indexShown, At(at, "stageId"), "is " + std::to_string(entry.stageId) + ", expected " + std::to_string(k + 1));
            // Entries beyond stageNum still had their id checked above, but their files and
            // pictures are not looked at.
            if (k >= files) continue;
            if (entry.sectionNum < 1)
                Add(indexShown, At(at, "sectionNum"), "is " + std::to_string(entry.sectionNum) + ": the file has no chapters");
            // The Chinese file is the one the translations are compared with. If it cannot be
            // loaded, the entry's translations and its title and case pictures are passed over
            // too.
            auto data = LoadLevelFile(entry.CnStagePath, indexShown, At(at, "CnStagePath"));
            if (!data) continue;
            ++report_.files;
            // Pictures are checked and chapters and sections counted for the Chinese file alone.
            // Translations pass false, and CheckSameShape() holds them to the same picture names
            // instead.
            CheckLevelFile(*data.value().first, data.value().second, entry.sectionNum, true);
            CheckScripts(*data.value().first, data.value().second, LocalizationManager::chinese);
            for (const char* language : {LocalizationManager::english, LocalizationManager::japanese, LocalizationManager::russian}) {
                const LevelData::LanguagePath translated = LevelData::PathFor(entry, language);
                // A language without its file plays the Chinese one. Russian may still name the
                // English file, which stands in until the Russian one is written.
                if (translated.path.empty() || (language == LocalizationManager::russian && translated.path == entry.EnStagePath))
                    continue;
                auto other = LoadLevelFile(translated.path, indexShown, At(at, translated.key));
                if (!other) continue;
                CheckLevelFile(*other.value().first, other.value().second, entry.sectionNum, false);
                CheckSameShape(*data.value().first, *other.value().first, other.value().second);
                CheckScripts(*other.value().first, other.value().second, language);
            }
            // These names use the position from zero, unlike stageId: the entry with stageId 1
            // needs title_0 and case/0.
            CheckPicture("Texture/stage/title_" + std::to_string(k), "the title picture", indexShown, at);
            CheckPicture("Texture/case/" + std::to_string(k), "the case picture", indexShown, at);
        }
    }

    // Returns the parsed data with the file's display name. Each way of returning nothing has
    // already added a problem, so callers just skip the file.
    std::optional<std::pair<std::shared_ptr<JsonData>, std::string>> LoadLevelFile(const std::string& path,
                                                                                   const std::string& from,
                                                                                   const std::string& place) {
        auto file = Resolve(path, ResourceKind::LevelData);
        if (!file) {
            Add(from, place, Missing("the level-data file", path));
            return std::nullopt;
        }
        const std::string shown = Display(*file);
        auto text = engine::ReadWholeFile(*file);
        if (!text || text->empty()) {
            Add(shown, "", "empty or unreadable: the game skips it");
            return std::nullopt;
        }
        try {
            return std::pair{std::make_shared<JsonData>(GameDataManager::ParseJsonData(*text)), shown};
        } catch (const LevelDataError& e) {
            Add(shown, "", e.what());
            return std::nullopt;
        }
    }

    void CheckText(const std::string& file, const std::string& at, std::string_view key, const std::string& value) {
        // The limit is in bytes, not characters: in UTF-8 a common Han character takes three, a
        // Cyrillic letter two. A text of exactly the limit passes.
        if (value.empty()) Add(file, At(at, key), "is empty");
        if (value.size() > engine::kMaxTextBytes) Add(file, At(at, key), TooLong(value));
    }

    static std::string TooLong(std::string_view text) {
        return "is " + std::to_string(text.size()) + " bytes long; a label draws at most the first " +
               std::to_string(engine::kMaxTextBytes);
    }

    // chapters is the index's sectionNum, which counts the file's chapters and not the sections
    // within them. When it disagrees with the file, the chapters really present are still checked.
    // pictures is false for translations and switches off the picture and clue checks; text, id
    // and answer-area checks run either way.
    void CheckLevelFile(const JsonData& data, const std::string& file, int chapters, bool pictures) {
        if (fit_)
            for (Problem& p : fit_->Check(data, file)) report_.problems.push_back(std::move(p));
        if (static_cast<int>(data.stage.size()) != chapters)
            Add(file, "stage", "holds " + std::to_string(data.stage.size()) + " chapters; the index's sectionNum says " +
                                   std::to_string(chapters));
        for (size_t i = 0; i < data.stage.size(); ++i) {
            const StageData& stage = data.stage[i];
            const std::string at = "stage[" + std::to_string(i) + "]";
            if (pictures) ++report_.chapters;
            if (stage.stageId != static_cast<int>(i) + 1)
                Add(file, At(at, "stageId"), "is " + std::to_string(stage.stageId) + ", expected " + std::to_string(i + 1));
            CheckText(file, at, "stageName", stage.stageName);
            if (stage.illust.empty()) Add(file, At(at, "illust"), "is empty");
            // The chapter's pictures, its own and its sections', each drawn once.
            Illustrations loaded;
            // The pointer leads into the loaded map. std::map keeps its elements in place, so the
            // pointer stays valid while the sections below add their own pictures; a container
            // that moves its elements would break this.
            Illustration* illustration = pictures && !stage.illust.empty()
                                             ? CheckIllustration(stage.illust, "the illustration", file, at, loaded)
                                             : nullptr;
            if (static_cast<int>(stage.section.size()) != LevelData::kSectionsPerStage)
                Add(file, At(at, "section"), "holds " + std::to_string(stage.section.size()) +
                                                 " sections; every chapter has exactly 4");
            for (size_t j = 0; j < stage.section.size(); ++j) {
                const std::string sectionAt = at + ".section[" + std::to_string(j) + "]";
                const SectionData& section = stage.section[j];
                CheckSection(section, file, sectionAt, static_cast<int>(j), pictures);
                // A section's own picture takes the place of the chapter's. If that one cannot be
                // used, own becomes null and the clue is not checked; it does not fall back to the
                // chapter's picture, on which the section is not played.
                Illustration* own = illustration;
                if (pictures && !section.illust.empty())
                    own = CheckIllustration(section.illust, "the section's illustration", file, sectionAt, loaded);
                if (own) CheckClue(section, file, sectionAt, *own);
            }
        }
    }

    void CheckSection(const SectionData& s, const std::string& file, const std::string& at, int position, bool pictures) {
        if (pictures) ++report_.sections;
        if (s.sectionId != position + 1)
            Add(file, At(at, "sectionId"), "is " + std::to_string(s.sectionId) + ", expected " + std::to_string(position + 1));
        CheckText(file, at, "sectionName", s.sectionName);
        CheckText(file, at, "question", s.question);
        CheckText(file, at, "answer", s.answer);
        CheckText(file, at, "hint", s.hint);
        // The edges are allowed, as in InFrame(): 300 passes for x, 301 does not.
        if (std::abs(static_cast<long>(s.answer_x)) > kFrameHalfWidth || std::abs(static_cast<long>(s.answer_y)) > kFrameHalfHeight)
            Add(file, at, "answer point (" + std::to_string(s.answer_x) + ", " + std::to_string(s.answer_y) +
                              ") lies outside the 600 x 800 picture (x from -300 to 300, y from -400 to 400)");
        CheckArea(s, file, at);
        if (s.answer_w < 1 || s.answer_w > kAnswerMaxWidth || s.answer_h < 1 || s.answer_h > kAnswerMaxHeight)
            Add(file, at, "answer picture size " + std::to_string(s.answer_w) + " x " + std::to_string(s.answer_h) +
                              " does not fit the solved screen (1 to " + std::to_string(kAnswerMaxWidth) + " x 1 to " +
                              std::to_string(kAnswerMaxHeight) + ")");
        if (s.answer_image.empty()) Add(file, At(at, "answer_image"), "is empty");
        // An empty name was reported just above and would only lead to a second message about a
        // missing file.
        if (!pictures || s.answer_image.empty()) return;
        auto size = CheckPicture("Texture/Image/answer/" + RemovePng(s.answer_image), "the answer picture", file,
                                 At(at, "answer_image"));
        // The solved screen stretches the picture to answer_w x answer_h.
        if (size && s.answer_w > 0 && s.answer_h > 0 && size->x > 0 && size->y > 0) {
            // The cast keeps the division from dropping the fraction, and the tests above keep
            // both divisors above zero.
            const double drawn = static_cast<double>(s.answer_w) / s.answer_h, own = size->x / size->y;
            // Two percent leaves room for rounding to whole pixels. Shown at 300 x 200, a 600 x
            // 400 picture matches exactly, while a 600 x 410 one is off by 2.5 percent and is
            // reported.
            if (std::abs(drawn / own - 1) > 0.02)
                Add(file, at, "answer picture is " + std::to_string(std::lround(size->x)) + " x " +
                                  std::to_string(std::lround(size->y)) + " but shown at " + std::to_string(s.answer_w) +
                                  " x " + std::to_string(s.answer_h) + ": it would be stretched");
        }
    }

    void CheckArea(const SectionData& s, const std::string& file, const std::string& at) {
        // Shapes are optional; without them the answer point checked by CheckSection() is all
        // there is to test here.
        if (s.answer_area.empty()) return;
        for (size_t k = 0; k < s.answer_area.size(); ++k) {
            const AnswerShape& shape = s.answer_area[k];
            const std::string place = At(at, "answer_area[" + std::to_string(k) + "]");
            // A shape without corners is a circle and is tested by its centre alone, so its rim
            // may reach beyond the frame.
            std::vector<std::array<double, 2>> points = shape.corners;
            if (points.empty()) points.push_back({shape.x, shape.y});
            for (const auto& p : points)
                if (!InFrame(p[0], p[1])) {
                    Add(file, place, (shape.corners.empty() ? "centre " : "corner ") + Point(p[0], p[1]) +
                                         " lies outside the 600 x 800 picture");
                    // One point outside is enough: each shape gives at most one such message.
                    break;
                }
        }
        // The solved screen's ring and the playthrough take the answer point: it must answer too.
        if (!IsRightTap(s, s.answer_x, s.answer_y))
            Add(file, At(at, "answer_area"), "holds no shape around the answer point " + Point(s.answer_x, s.answer_y));
    }

    struct Illustration {
        // text is filled for an SVG only; a PNG or JPEG leaves it empty, and CheckClue() then
        // finds no marked element in it.
        std::string path, text, shown;  // path: the resource path, as messages name it
        // fromPack: the file lies outside the assets folder. marked: some quoted value in the text
        // starts with clue-. warned: the message about missing marks was given; it lasts as long
        // as the chapter's map of loaded pictures.
        bool fromPack = false, marked = false, warned = false;
        // The complete drawing, kept so that each clue costs one more rendering instead of two.
        // Null when the picture is no SVG or could not be drawn.
        sdl::SurfacePtr whole;
    };

    using Illustrations = std::map<std::string, std::optional<Illustration>>;  // by resource path

    // A chapter's or a section's picture: it exists and is of the puzzle picture's frame. Loaded
    // once into `loaded` for the clue checks of every section played on it; null when it cannot be.
    Illustration* CheckIllustration(const std::string& name, std::string_view what, const std::string& file,
                                    const std::string& at, Illustrations& loaded) {
        const std::string path = "Texture/Image/illust/" + RemovePng(name);
        auto size = CheckPicture(path, what, file, At(at, "illust"));
        if (!size) return nullptr;
        // Sizes are rounded first, since an SVG may give fractions: 599.6 x 800 passes as 600 x
        // 800.
        if (std::lround(size->x) != 2 * kFrameHalfWidth || std::lround(size->y) != 2 * kFrameHalfHeight) {
            Add(file, At(at, "illust"), std::string(what) + " is " + std::to_string(std::lround(size->x)) + " x " +
                                            std::to_string(std::lround(size->y)) + ", not 600 x 800");
            return nullptr;
        }
        // The empty entry goes in before loading, so a picture that fails to load is remembered as
        // empty and not tried again for the next section.
        auto [it, fresh] = loaded.try_emplace(path);
        if (fresh) it->second = LoadIllustration(path);
        return it->second ? &*it->second : nullptr;
    }

    std::optional<Illustration> LoadIllustration(const std::string& path) {
        auto file = Resolve(path, ResourceKind::Picture);
        if (!file) return std::nullopt;
        auto text = engine::ReadWholeFile(*file);
        if (!text) return std::nullopt;
        Illustration il;
        il.path = path;
        il.shown = Display(*file);
        std::error_code ec;
        const fs::path assets = fs::canonical(assets_, ec);
        const fs::path rel = file->lexically_relative(assets);
        // With no canonical assets folder to compare with, the picture counts as coming from a
        // pack, which is the milder case in CheckClue().
        il.fromPack = ec || rel.empty() || *rel.begin() == "..";
        if (file->extension() == ".svg") {
            il.text = std::move(*text);
            il.marked = il.text.find("\"clue-") != std::string::npos || il.text.find("'clue-") != std::string::npos;
            il.whole = sdl::RasteriseSvg(il.text, 2 * kFrameHalfWidth);
            // The failure is reported here, once per load, which is why CheckClue() returns
            // without a word when whole is null.
            if (!il.whole) Add(il.shown, "", std::string("cannot be drawn: ") + SDL_GetError());
        }
        return il;
    }

    // The answer must lie on what the picture draws for the question: the element marked with
    // the section's clue id, as far as it shows (what lies in front of it does not count).
    void CheckClue(const SectionData& s, const std::string& file, const std::string& at, Illustration& il) {
        const std::string id = ClueId(s.sectionId);
        // The leniency is for pack pictures with no mark at all. Once a pack picture marks one
        // clue it is held to all: with clue-1 alone, the question with sectionId 2 gets a problem
        // below.
        if (!il.marked && il.fromPack) {
            // Packs made before the marks: said once, and the pack still passes.
            if (!il.warned)
                Warn(il.shown, "", "marks no clue (id=\"clue-N\"): its answers are not held against the picture");
            il.warned = true;
            return;
        }
        // A picture that is not an SVG has no text to search and is treated like one without the
        // mark.
        const size_t open = il.text.empty() ? std::string::npos : ElementWithId(il.text, id);
        if (open == std::string::npos) {
            Add(file, at, "the illustration " + il.path + " has no element with id=\"" + id + "\" for this clue");
            return;
        }
        if (!il.whole) return;
        // The same width as the first drawing, so that the two can be compared pixel by pixel.
        sdl::SurfacePtr without = sdl::RasteriseSvg(WithoutElement(il.text, open), 2 * kFrameHalfWidth);
        std::optional<ClueMask> mask = ClueMask::Between(il.whole.get(), without.get());
        if (!mask) {
            Add(il.shown, "", "cannot be drawn without \"" + id + "\"");
            return;
        }
        const std::string clue = "the clue \"" + id + "\" of " + il.path;
        // Happens when the element is empty, invisible, or wholly covered by what is drawn in
        // front of it: leaving it out then changes no pixel.
        if (mask->Empty()) {
            Add(file, at, clue + " draws nothing that shows");
            return;
        }
        const std::string drawn = clue + " (drawn at " + mask->Extent() + ")";
        if (!mask->Near(s.answer_x, s.answer_y))
            Add(file, at, "answer point " + Point(s.answer_x, s.answer_y) + " does not lie on " + drawn);
        for (size_t k = 0; k < s.answer_area.size(); ++k) {
            const AnswerShape& shape = s.answer_area[k];
            // A circle is judged by its centre, so the share counted below is for polygons only.
            if (shape.corners.empty()) {
                if (!mask->Near(shape.x, shape.y))
                    Add(file, At(at, "answer_area[" + std::to_string(k) + "]"),
                        "centre " + Point(shape.x, shape.y) + " does not lie on " + drawn);
                continue;
            }
            // The shape's box within the frame, bounded before it is counted in whole units.
            double left = HUGE_VAL, right = -HUGE_VAL, bottom = HUGE_VAL, top = -HUGE_VAL;
            for (const auto& c : shape.corners)
                left = std::min(left, c[0]), right = std::max(right, c[0]), bottom = std::min(bottom, c[1]),
                top = std::max(top, c[1]);
            // Clamps while the value is still a double: converting a corner such as 1e12 to int
            // first would be undefined. It also limits the loops below to the frame, at most 600 x
            // 800 steps.
            auto whole = [](double v, int half) { return static_cast<int>(std::clamp<double>(v, -half, half)); };
            const int x0 = whole(std::floor(left), kFrameHalfWidth), x1 = whole(std::ceil(right), kFrameHalfWidth);
            const int y0 = whole(std::floor(bottom), kFrameHalfHeight), y1 = whole(std::ceil(top), kFrameHalfHeight);
            int inside = 0, on = 0;
            // Tests the middle of each unit square, hence the 0.5, so every sample falls clearly
            // into one pixel and none lies on a border shared by two.
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (InsideShape(shape, x + 0.5, y + 0.5)) {
                        ++inside;
                        on += mask->Near(x + 0.5, y + 0.5);
                    }
            // A shape too thin or too small to hold a single square's middle has no share to
            // measure and fails with 0%. Otherwise the share is compared exactly and only the
            // message rounds down: 99 of 200 fails and reads 49%, 100 of 200 passes.
            if (inside == 0 || on < kAreaOnClue * inside)
                Add(file, At(at, "answer_area[" + std::to_string(k) + "]"),
                    std::to_string(inside ? 100 * on / inside : 0) + "% of the shape lies on " + drawn + "; at least " +
                        std::to_string(std::lround(100 * kAreaOnClue)) + "% must");
        }
    }

    // A translation of a file must be the same puzzles: the same chapters, points and pictures.
    void CheckSameShape(const JsonData& cn, const JsonData& other, const std::string& file) {
        // Compares as far as both files go, and the difference in chapters is reported at the end.
        // A wrong number of sections is found by CheckLevelFile(), which tests each file against
        // the fixed count.
        for (size_t i = 0; i < std::min(cn.stage.size(), other.stage.size()); ++i) {
            const StageData &a = cn.stage[i], &b = other.stage[i];
            const std::string at = "stage[" + std::to_string(i) + "]";
            if (a.illust != b.illust) Add(file, At(at, "illust"), Quote(b.illust) + " differs from the Chinese file's " + Quote(a.illust));
            for (size_t j = 0; j < std::min(a.section.size(), b.section.size()); ++j) {
                const SectionData &x = a.section[j], &y = b.section[j];
                // Everything that decides where a tap is right or what is shown must be equal; the
                // texts are expected to differ and are left out.
                if (x.answer_x != y.answer_x || x.answer_y != y.answer_y || x.answer_w != y.answer_w ||
                    x.answer_h != y.answer_h || x.answer_image != y.answer_image || x.answer_area != y.answer_area ||
                    x.illust != y.illust)
                    Add(file, at + ".section[" + std::to_string(j) + "]", "answer point, area, size or picture differs from the Chinese file's");
            }
        }
        if (cn.stage.size() != other.stage.size()) Add(file, "stage", "has a different number of chapters than the Chinese file");
    }

    // A text of one language must not be another's: a translation left out or pasted in.
    void CheckScripts(const JsonData& data, const std::string& file, std::string_view language) {
        // Any language other than these three is treated as English, where Han characters, kana
        // and Cyrillic letters are all reported.
        const bool chinese = language == LocalizationManager::chinese, japanese = language == LocalizationManager::japanese,
                   russian = language == LocalizationManager::russian;
        const char* name = chinese ? "Chinese" : japanese ? "Japanese" : russian ? "Russian" : "English";
        auto check = [&](const std::string& at, std::string_view key, const std::string& text, bool question) {
            if (text.empty()) return;  // said already
            const TextScripts s = ScriptsOf(text);
            std::string wrong;
            // Han characters belong to Chinese and Japanese, kana to Japanese, Cyrillic to
            // Russian. The chain names just the first kind that is out of place, so a text gives
            // one such message at most. Latin letters are not judged.
            if (s.han && !chinese && !japanese) wrong = "Han characters";
            else if (s.kana && !japanese) wrong = "kana";
            else if (s.cyrillic && !russian) wrong = "Cyrillic letters";
            if (!wrong.empty()) Add(file, At(at, key), "holds " + wrong + ", in the " + std::string(name) + " file: " + Quote(text));
            // Han characters pass the test above in a Japanese file, so a Chinese question pasted
            // in is caught by its lack of kana. This is asked of questions alone: a title or an
            // answer may be written wholly in Han characters.
            if (question && japanese && !s.kana) Add(file, At(at, key), "holds no kana: is this question Japanese? " + Quote(text));
            // The same idea for Russian: an English question left untranslated holds no foreign
            // script and would otherwise go unnoticed.
            if (question && russian && !s.cyrillic) Add(file, At(at, key), "holds no Cyrillic letters: is this question Russian? " + Quote(text));
        };
        for (size_t i = 0; i < data.stage.size(); ++i) {
            const StageData& stage = data.stage[i];
            const std::string at = "stage[" + std::to_string(i) + "]";
            check(at, "stageName", stage.stageName, false);
            for (size_t j = 0; j < stage.section.size(); ++j) {
                const SectionData& x = stage.section[j];
                const std::string sectionAt = at + ".section[" + std::to_string(j) + "]";
                check(sectionAt, "sectionName", x.sectionName, false);
                check(sectionAt, "question", x.question, true);
                check(sectionAt, "hint", x.hint, false);
                check(sectionAt, "answer", x.answer, false);
            }
        }
    }

    void CheckFixedPictures() {
        // The recommendation panel shows this one whatever the level data holds.
        CheckPicture("Texture/Image/illust/Stage1_1", "the recommendation picture", "Texture/Image/illust/Stage1_1", "");
    }

    // ---- language files and layouts ----

    struct Language {
        std::string value, shown;
        std::set<std::string> keys;
    };

    // First reads each language file with its raw copy, then collects the keys in use, then
    // compares. A language whose file is missing or unreadable is reported once and left out of
    // the comparison, so it does not add a message for every key.
    void CheckLanguagesAndLayouts() {
        std::vector<Language> languages;
        for (const char* value : {LocalizationManager::chinese, LocalizationManager::english,
                                  LocalizationManager::japanese, LocalizationManager::russian}) {
            auto file = Resolve(value, ResourceKind::Language);
            if (!file) {
                Add(value, "", Missing("the language file", value) + ": a system in this language shows blank labels");
                continue;
            }
            Language l{value, Display(*file), {}};
            auto text = engine::ReadWholeFile(*file);
            if (!text) {
                Add(l.shown, "", "cannot be read");
                continue;
            }
            l.keys = CheckLanguageText(*text, l.shown);
            // Read() adds what is missing from the raw-file folder, which only the assets have.
            auto raw = engine::Resources::Confine(assets_ / "raw", value);
            // Only the sets of keys are compared; a text that differs between the two copies is
            // not reported.
            if (!raw) {
                Add((assets_ / "raw" / value).string(), "", "missing: the raw-file folder needs a copy of " + l.shown);
            } else if (auto rawText = engine::ReadWholeFile(*raw); !rawText || Keys(*rawText) != l.keys) {
                Add(Display(*raw), "", "has other keys than " + l.shown);
            }
            languages.push_back(std::move(l));
        }
        std::map<std::string, std::string> layoutKeys;  // key -> the layout (or the code) that uses it
        // Runs before the code's own keys are added: emplace keeps the first entry, so a key used
        // by both is reported under the layout's name.
        CheckLayouts(layoutKeys);
        // The toasts, messages and titles the code shows need their texts as much.
        for (const char* key : {QKYouXiImage::kNoMarkToastKey, TtadManager::kQuitToastKey, ADRet::kStaminaFullKey,
                                QKZhangJie::kTitleKey, QKQuestion::kTitleKey, QKZhangJieStrart::kTitleKey,
                                QKSheZhiPanel::kMarkerShownKey, QKSheZhiPanel::kMarkerHiddenKey,
                                QKSheZhiPanel::kMarkerHiddenToastKey})
            layoutKeys.emplace(key, "the game's code");
        for (const Language& l : languages) {
            for (const auto& [key, layout] : layoutKeys)
                if (!l.keys.count(key)) Add(l.shown, "", "no text for the key " + Quote(key) + " that " + layout + " uses");
            // Finds keys that neither a layout nor the code list names but another language has;
            // the others were dealt with just above. A key missing here and present in two
            // languages gives two messages, one for each. Comparing a language with itself finds
            // nothing.
            for (const Language& other : languages)
                for (const std::string& key : other.keys)
                    if (!l.keys.count(key) && !layoutKeys.count(key))
                        Add(l.shown, "", "no text for the key " + Quote(key) + " that " + other.shown + " has");
        }
    }

    // Has the game's own parser read the text, so the keys compared are the ones the game would
    // find, whatever CheckLanguageText() makes of the single lines.
    static std::set<std::string> Keys(std::string_view text) {
        LocalizationManager m;
        m.AddEntries(text);
        std::set<std::string> keys;
        for (const auto& [key, value] : m.dic) keys.insert(key);
        return keys;
    }

    std::set<std::string> CheckLanguageText(std::string_view text, const std::string& file) {
        if (!ValidUtf8(text)) Add(file, "", "is not UTF-8 text");
        if (text.empty()) Add(file, "", "is empty");
        std::set<std::string> seen;
        size_t start = 0;
        // The test is <=, not <, so that the empty entry after a final line break is visited too:
        // in "a=1\n", of 4 bytes, the second entry starts at 4.
        for (int line = 1; start <= text.size(); ++line) {
            size_t end = text.find('\n', start);
            const bool last = end == std::string_view::npos;
            std::string_view entry = text.substr(start, last ? std::string_view::npos : end - start);
            const std::string place = "line " + std::to_string(line);
            // The test of the line number keeps an empty file, which was reported above, from also
            // being said to end with a line break.
            if (last && entry.empty() && line > 1) {
                Add(file, place, "the file ends with a line break, which leaves an empty last entry");
            } else if (entry.find('=') == std::string_view::npos) {
                if (!text.empty()) Add(file, place, "an entry without \"=\"");
            } else {
                std::string key(entry.substr(0, entry.find('=')));
                // Safe to cut at key.size() + 1, because this branch is reached only when the
                // entry has a '='.
                std::string_view value = entry.substr(key.size() + 1);
                // The text stops at a second '=': for "k=a=b" the value measured is "a".
                if (value = value.substr(0, value.find('=')); value.size() > engine::kMaxTextBytes)
                    Add(file, place, TooLong(value));
                if (!entry.empty() && entry.back() == '\r') Add(file, place, "ends with a carriage return, which becomes part of the text");
                if (!seen.insert(key).second) Add(file, place, "the key " + Quote(key) + " again: the first entry wins");
            }
            if (last) break;
            start = end + 1;
        }
        return Keys(text);
    }

    // Fills keys with each localised text and the first layout that uses it, checking pictures and
    // sounds on the way. Only the assets folder is read, without its subfolders; a missing Layout
    // or Prefab folder is passed over.
    void CheckLayouts(std::map<std::string, std::string>& keys) {
        for (const char* folder : {"Layout", "Prefab"}) {
            std::error_code ec;
            if (!fs::is_directory(assets_ / folder, ec)) continue;
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(assets_ / folder, ec))
                if (e.path().string().ends_with(".layout.json")) files.push_back(e.path());
            // A directory is listed in no fixed order. Sorting gives the same report on each run,
            // and it settles which layout is named for a key that several use.
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) {
                const std::string shown = f.string();
                auto text = engine::ReadWholeFile(f);
                engine::JsonReadResult read = engine::ReadJson(text ? *text : std::string());
                if (!read.ok()) {
                    Add(shown, "", read.error);
                    continue;
                }
                WalkLayout(read.value, "", shown, keys);
            }
        }
    }

    // Goes through a node and everything below it. path is the chain of names down to the parent,
    // so messages can point to a place such as "Panel/Button".
    void WalkLayout(const nlohmann::json& node, const std::string& path, const std::string& layout,
                    std::map<std::string, std::string>& keys) {
        if (!node.is_object()) return;
        // A node without a name adds nothing, and its children are shown under the nearest named
        // ancestor.
        const std::string here = node.contains("name") && node["name"].is_string()
                                     ? (path.empty() ? "" : path + "/") + node["name"].get<std::string>()
                                     : path;
        if (auto c = node.find("components"); c != node.end() && c->is_array()) {
            // The key is the text of the Text component, but what makes it a key is a
            // LocalizationText on the same node. The two may come in either order, so the decision
            // waits until all components are seen; plain text without that companion is not
            // collected.
            bool localized = false;
            std::string text;
            for (const auto& comp : *c) {
                if (!comp.is_object()) continue;
                const std::string cls = comp.value("class", "");
                if (cls == "LocalizationText") localized = true;
                if (cls == "Text" && comp.contains("text") && comp["text"].is_string()) text = comp["text"];
                if (cls == "Image" && comp.contains("sprite") && comp["sprite"].is_string())
                    CheckPicture(comp["sprite"], "the picture", layout, here);
                if (cls == "AudioSource" && comp.contains("clip") && comp["clip"].is_string() &&
                    !Resolve(comp["clip"].get<std::string>(), ResourceKind::Audio))
                    Add(layout, here, Missing("the sound", comp["clip"].get<std::string>()));
            }
            if (localized) keys.emplace(text, layout);
        }
        // Both names are followed at every level, so it does not matter which one a file uses for
        // its top list and which for the nested ones.
        for (const char* list : {"nodes", "children"})
            if (auto l = node.find(list); l != node.end() && l->is_array())
                for (const auto& child : *l) WalkLayout(child, here, layout, keys);
    }

    // Members are built in the order they are declared: lastLog_ must exist before log_, whose
    // callback writes to it, and log_ before resources_, which is given it.
    std::string lastLog_;
    engine::Log log_;
    engine::Resources resources_;
    fs::path assets_;
    std::vector<fs::path> packs_;
    std::vector<fs::path> roots_;
    std::unique_ptr<TextFit> fit_;
    // Keyed by the name from Display(). An entry without a value is a picture already reported as
    // unusable, which differs from having no entry at all.
    std::map<std::string, std::optional<engine::Vec2>> pictures_;
    Report report_;
};

}  // namespace

// Builds a new Checker for each call, so nothing found or cached in one check carries over to the
// next.
Report CheckContent(const fs::path& assets, const std::vector<fs::path>& packs) { return Checker(assets, packs).Run(); }

// Leaves out the place and its colon when there is none: "a.json: stage[0].illust: is empty", but
// "a.svg: cannot be read".
std::string Format(const Problem& p) {
    return p.file + ": " + (p.place.empty() ? "" : p.place + ": ") + p.message;
}

}  // namespace velmora::check
