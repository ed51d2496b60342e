/*
 * Draws a PNG sheet per chapter of the level data in one language. WriteProofSheets builds a
 * Sheets object for a single run, which sets up one software-rendered surface, reads the index and
 * the level files it names, and paints each chapter over the one before on that surface, then
 * saves it. A section gets its picture, an outline found by putting pixels to the game's own tap
 * rule, and a column of texts shrunk to fit. A picture, sheet or level file that fails is put in
 * the report and the run goes on; without the index, the image library or a renderer it stops.
 */
#include "check/ProofSheet.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>

#include "core/AnswerArea.h"
#include "core/GameDataManager.h"
#include "core/LevelData.h"
#include "core/LevelDataError.h"
#include "core/LocalizationManager.h"
#include "core/PanelKit.h"
#include "engine/Files.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "frontend/sdl/Libraries.h"
#include "frontend/sdl/drawing/TextCache.h"
#include "frontend/sdl/drawing/TextureCache.h"

namespace velmora::check {

namespace {

namespace fs = std::filesystem;
using engine::ResourceKind;
using Align = engine::Text::Align;

// The puzzle picture as the game shows it on its 640 x 1136 screen: 600 x 800 pixels.
constexpr int kPictureWidth = 600, kPictureHeight = 800;

// The sheet, on the house style's 8-pixel grid: a leather band with the chapter's name, then
// the four sections two by two, each its picture with its texts in a column beside it.
constexpr int kMargin = 32;
constexpr int kBand = 112;
constexpr int kRule = 4;
// 112 + 4 + 32 = 148, the top of the upper pair of pictures.
constexpr int kTop = kBand + kRule + kMargin;
constexpr int kFrame = 4;  // the ink line round a picture
constexpr int kColumnGap = 24;
constexpr int kColumn = 480;
constexpr int kCellGap = 48;
// 600 + 24 + 480 = 1104. ProofPictureRect steps by this plus the cell gap, so a change of column
// width moves the right-hand cells and widens the sheet with them.
constexpr int kCellWidth = kPictureWidth + kColumnGap + kColumn;
// 64 + 2208 + 48 = 2320 pixels.
constexpr int kSheetWidth = 2 * kMargin + 2 * kCellWidth + kCellGap;
// 148 + 1600 + 48 + 32 = 1828 pixels. A cell is exactly as tall as its picture, which is why the
// texts beside it have to fit in 800.
constexpr int kSheetHeight = kTop + 2 * kPictureHeight + kCellGap + kMargin;

// Type sizes of docs/style.md; the body steps down until a section's texts fit its column.
constexpr int kHeading = 36, kTitle = 32, kBody = 28, kSmallestBody = 18, kSmall = 24, kNote = 20;
constexpr int kTextGap = 16;

// The answer ring of the answer pictures: a red line of 4 pixels over 8 of paper.
constexpr int kRedHalf = 2, kPaperHalf = 4;

// Has no alpha: the code that draws with it passes 255 or tints a texture.
struct Colour {
    Uint8 r, g, b;
};
constexpr Colour kInk{0x2B, 0x24, 0x20}, kPaper{0xF3, 0xEA, 0xD7}, kPaperShade{0xE2, 0xD3, 0xB5},
    kLeather{0x5A, 0x3A, 0x29}, kBrass{0xC0, 0x8A, 0x3E}, kBrassLight{0xE0, 0xB5, 0x67}, kRed{0xC0, 0x39, 0x2B};

// Pixels where a tap is right, as the game judges it (IsRightTap at each pixel's centre),
// outlined: the edge of the judged region drawn in red over paper, the answer point ringed.
sdl::SurfacePtr AreaOutline(const SectionData& section) {
    sdl::SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, kPictureWidth, kPictureHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return out;
    // Zero is fully transparent in ARGB8888, so only the stamped lines will cover the picture
    // underneath.
    SDL_FillRect(out.get(), nullptr, 0);
    // The verdict for each pixel is kept, so that the search for edges looks up neighbours instead
    // of judging the same pixel up to five times.
    std::vector<char> right(static_cast<size_t>(kPictureWidth) * kPictureHeight);
    // Taps are judged from the picture's centre with y upwards, while pixels count from the top
    // left with y downwards. Pixel (0, 0) is therefore judged at (-299.5, 399.5), and pixel (300,
    // 400) at (0.5, -0.5).
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            right[static_cast<size_t>(y) * kPictureWidth + x] =
                IsRightTap(section, x + 0.5 - kPictureWidth / 2.0, kPictureHeight / 2.0 - (y + 0.5));
    auto at = [&](int x, int y) { return right[static_cast<size_t>(y) * kPictureWidth + x]; };
    // A pixel is on the edge when it is right and one of its four neighbours is wrong. The
    // picture's border does not count as a wrong neighbour, so a region that runs off the picture
    // is left open there.
    std::vector<SDL_Point> edge;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            if (at(x, y) && ((x > 0 && !at(x - 1, y)) || (x + 1 < kPictureWidth && !at(x + 1, y)) ||
                             (y > 0 && !at(x, y - 1)) || (y + 1 < kPictureHeight && !at(x, y + 1))))
                edge.push_back({x, y});
    auto* pixels = static_cast<Uint32*>(out->pixels);
    // SDL gives the pitch in bytes and a row may be longer than its pixels, so rows are stepped by
    // pitch / 4 Uint32s, not by the picture's width.
    const int pitch = out->pitch / 4;
    // Puts a filled disc round (cx, cy), cut off at the surface's borders, so that points near or
    // beyond the border write nothing outside the pixels. A half of 1 gives a plus of five pixels.
    auto stamp = [&](int cx, int cy, int half, Colour c) {
        const Uint32 value = SDL_MapRGBA(out->format, c.r, c.g, c.b, 255);
        for (int y = std::max(0, cy - half); y <= std::min(kPictureHeight - 1, cy + half); ++y)
            for (int x = std::max(0, cx - half); x <= std::min(kPictureWidth - 1, cx + half); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= half * half) pixels[y * pitch + x] = value;
    };
    // The answer point, which the solved screen rings: a small ring of its own.
    const int px = static_cast<int>(std::lround(section.answer_x + kPictureWidth / 2.0));
    // The same change of axes as for the taps, the other way round: an answer of (100, 50) lands
    // on pixel (400, 350).
    const int py = static_cast<int>(std::lround(kPictureHeight / 2.0 - section.answer_y));
    // 64 steps round a circle of radius 8, which is about 50 pixels long, leave no gaps between
    // the stamped points.
    std::vector<SDL_Point> ring;
    for (int a = 0; a < 64; ++a)
        ring.push_back({px + static_cast<int>(std::lround(8 * std::cos(a * std::numbers::pi / 32))),
                        py + static_cast<int>(std::lround(8 * std::sin(a * std::numbers::pi / 32)))});
    // The paper under both lines goes down before any red. Stamped point by point together, the
    // paper of one point would wipe out the red of its neighbour.
    for (const auto* line : {&edge, &ring})
        for (const SDL_Point& p : *line) stamp(p.x, p.y, kPaperHalf, kPaper);
    // Comparing the pointer tells which of the two lists is being drawn; the ring gets the thinner
    // red.
    for (const auto* line : {&edge, &ring})
        for (const SDL_Point& p : *line) stamp(p.x, p.y, line == &ring ? 1 : kRedHalf, kRed);
    return out;
}

// What a section's answer is judged by, for the note under its texts.
std::string AnswerNote(const SectionData& s) {
    // The coordinates are those of the level data, from the picture's centre, not pixels of the
    // sheet.
    std::string note = "answer point (" + std::to_string(s.answer_x) + ", " + std::to_string(s.answer_y) + ")";
    if (s.answer_area.empty()) return note + ", taps within " + std::to_string(std::lround(kAnswerRadius));
    int circles = 0, polygons = 0;
    // A shape without corners counts as a circle. Two shapes with corners and one without give
    // "area of 2 polygons and 1 circle".
    for (const AnswerShape& shape : s.answer_area) (shape.corners.empty() ? circles : polygons)++;
    auto count = [](int n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); };
    note += ", area of ";
    if (polygons) note += count(polygons, "polygon");
    if (polygons && circles) note += " and ";
    if (circles) note += count(circles, "circle");
    return note;
}

class Sheets {
public:
    // The log callback holds this object's address, so the object must stay where it was built
    // while the log is in use. Of several warnings about one picture the last is kept, copied
    // because the line is only a view.
    Sheets(const fs::path& assets, const std::vector<fs::path>& packs, const fs::path& dir, const ProofLanguage& language)
        : log_([this](engine::LogLevel level, std::string_view line) {
              // A picture's failure goes into the report; anything else (no font) is said as it comes.
              if (level < engine::LogLevel::Warning) return;
              if (drawingPicture_)
                  lastLog_ = std::string(line);
              else
                  std::cerr << "velmora-check: " << line << '\n';
          }),
          resources_(assets, packs, log_),
          dir_(dir),
          language_(language) {}

    // Good for one call per object, as the report is moved out at the end.
    ProofReport Run() {
        std::string why;
        if (!sdl::Image::Get(&why)) {
            report_.problems.push_back({dir_.string(), "", "no sheets drawn: " + why});
            return std::move(report_);
        }
        // The software renderer draws straight into this surface's pixels, and the same surface is
        // later written as the PNG. It has to outlive the renderer, so it is left to the
        // destructor.
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kSheetWidth, kSheetHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr;
        if (!renderer_) {
            report_.problems.push_back({dir_.string(), "", std::string("no sheets drawn: ") + SDL_GetError()});
            return std::move(report_);
        }
        pictures_ = std::make_unique<sdl::TextureCache>(renderer_, log_);
        labels_ = std::make_unique<sdl::TextCache>(renderer_, log_, std::nullopt);
        LoadHeadings();
        EveryFile();
        // The caches hold textures made by the renderer. They must go first, since destroying a
        // renderer also frees its textures and the caches would then release them a second time.
        labels_.reset();
        pictures_.reset();
        SDL_DestroyRenderer(renderer_);
        return std::move(report_);
    }

private:
    // Inside the class this method hides the struct of the same name, which is why entries for the
    // report are built from braced lists.
    void Problem(std::string file, std::string place, std::string message) {
        report_.problems.push_back({std::move(file), std::move(place), std::move(message)});
    }

    // The headings the game's own screens give these texts, in the sheet's language.
    void LoadHeadings() {
        LocalizationManager texts;
        if (auto file = resources_.Resolve(language_.interface, ResourceKind::Language))
            if (auto text = engine::ReadWholeFile(*file)) texts.AddEntries(*text);
        // A missing language file, a missing key and an empty text all end in the English heading
        // given here.
        auto heading = [&](const char* key, const char* otherwise) {
            auto t = texts.GetValue(key);
            return t && !t->empty() ? *t : std::string(otherwise);
        };
        questionHeading_ = heading("question_title", "Question");
        hintHeading_ = heading("hint_title", "Hint");
        answerHeading_ = heading("solve_title", "Explanation");
    }

    void EveryFile() {
        const std::string indexPath = "Json/StageNum/StageConfig";
        auto indexFile = resources_.Resolve(indexPath, ResourceKind::LevelData);
        auto text = indexFile ? engine::ReadWholeFile(*indexFile) : std::nullopt;
        StageConfigData index;
        try {
            index = GameDataManager::ParseStageConfig(text ? *text : std::string());
        } catch (const LevelDataError& e) {
            Problem(indexPath, "", std::string("no sheets drawn: ") + e.what());
            return;
        }
        // Guards against a count that disagrees with the list: a stageNum of 5 with 3 entries
        // gives 3 files, and a negative one gives none.
        const int files = std::min<int>(std::max(index.stageNum, 0), static_cast<int>(index.stage.size()));
        for (int k = 0; k < files; ++k) {
            // The path the game reads in that language.
            const std::string place = "stage[" + std::to_string(k) + "]." + language_.key;
            const std::string& path = LevelData::PathFor(index.stage[static_cast<size_t>(k)], language_.interface).path;
            // No level file in this language is only a warning, whereas a path that is named but
            // cannot be read is a problem. Places count from 0 as in the JSON and messages from 1,
            // so "stage[0]" goes with "file 1".
            if (path.empty()) {
                report_.warnings.push_back({indexPath, place,
                                            "names no " + std::string(language_.name) + " level file: file " +
                                                std::to_string(k + 1) + " has no proof sheets in " + language_.name});
                continue;
            }
            auto file = resources_.Resolve(path, ResourceKind::LevelData);
            auto data = file ? engine::ReadWholeFile(*file) : std::nullopt;
            if (!data) {
                Problem(indexPath, place, "the level-data file " + Quote(path) + " does not load: no proof sheets of file " +
                                              std::to_string(k + 1));
                continue;
            }
            try {
                // The whole level file is parsed before its first sheet is drawn, so a file that
                // fails to parse yields no sheets and the loop moves on to the next one.
                const JsonData level = GameDataManager::ParseJsonData(*data);
                for (size_t c = 0; c < level.stage.size(); ++c)
                    Chapter(k + 1, static_cast<int>(c) + 1, level.stage[c], path);
            } catch (const LevelDataError& e) {
                Problem(path, "", std::string("no proof sheets of file ") + std::to_string(k + 1) + ": " + e.what());
            }
        }
    }

    // The chapter number is its position in the level file, not its stageId, so repeated ids
    // cannot make two chapters write to the same sheet.
    void Chapter(int file, int chapter, const StageData& stage, const std::string& levelPath) {
        const fs::path out = dir_ / ProofSheetName(file, chapter);
        // The surface still holds the chapter before, so all of it is painted over first. A
        // chapter with fewer sections then shows bare paper in the unused cells.
        Fill({0, 0, kSheetWidth, kSheetHeight}, kPaper);
        Fill({0, 0, kSheetWidth, kBand}, kLeather);
        Fill({0, kBand, kSheetWidth, kRule}, kBrass);
        Text(stage.stageName, kHeading, kMargin, 16, kSheetWidth - 2 * kMargin, kPaper);
        Text("file " + std::to_string(file) + ", chapter " + std::to_string(chapter) + " of " + levelPath + " (" +
                 language_.key + ", " + language_.name + "), picture " + PicturePath("Texture/Image/illust/", stage.illust),
             kSmall, kMargin, 68, kSheetWidth - 2 * kMargin, kBrassLight);
        const int sections = std::min<int>(LevelData::kSectionsPerStage, static_cast<int>(stage.section.size()));
        for (int i = 0; i < sections; ++i)
            Section(i, stage, stage.section[i], out.string());
        if (static_cast<int>(stage.section.size()) > LevelData::kSectionsPerStage)
            Problem(out.string(), "", "the chapter holds " + std::to_string(stage.section.size()) +
                                                     " sections; the sheet shows the first 4");
        // SDL may hold back drawing commands in a batch. Without the flush the surface could be
        // saved before they have reached its pixels.
        SDL_RenderFlush(renderer_);
        std::string why;
        const sdl::Image* image = sdl::Image::Get(&why);
        SDL_RWops* rw = SDL_RWFromFile(out.string().c_str(), "wb");
        // The final 1 has the save close the file itself, whether it succeeds or not, so rw must
        // not be used or closed afterwards. A sheet is listed in the report only once it is
        // written.
        if (!rw || image->SavePNG_RW(surface_.get(), rw, 1) != 0) {
            Problem(out.string(), "", std::string("cannot be written: ") + SDL_GetError());
            return;
        }
        report_.sheets.push_back(out);
    }

    // One section: its picture at its place with the outline, its texts beside it.
    void Section(int position, const StageData& stage, const SectionData& s, const std::string& sheet) {
        const SDL_Rect pic = ProofPictureRect(position);
        // A filled rectangle 4 pixels larger on each side; the picture then covers all but the
        // rim, which remains as the frame.
        Fill({pic.x - kFrame, pic.y - kFrame, pic.w + 2 * kFrame, pic.h + 2 * kFrame}, kInk);
        const std::string picture = PicturePath("Texture/Image/illust/", IllustOf(stage, s));
        const std::string failed = DrawPicture(picture, pic);
        if (!failed.empty()) {
            Fill(pic, kPaperShade);
            Text("The picture " + picture + " " + failed, kBody, pic.x + kMargin, pic.y + kMargin, pic.w - 2 * kMargin,
                 kInk);
            Problem(sheet, "section " + std::to_string(position + 1), "the picture " + Quote(picture) + " " + failed);
        }
        // Drawn after the picture or its replacement text, so the answer region shows even when
        // the picture is missing. Without a surface or texture the outline is left out and the
        // rest of the section is still drawn.
        if (sdl::SurfacePtr outline = AreaOutline(s))
            if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, outline.get())) {
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_RenderCopy(renderer_, t, nullptr, &pic);
                SDL_DestroyTexture(t);
            }
        Texts(s, stage, pic.x + pic.w + kColumnGap, pic.y);
    }

    // Draws the picture as the game does (the same cache, rasterised at the size drawn);
    // empty, or what went wrong.
    std::string DrawPicture(const std::string& picture, const SDL_Rect& at) {
        // Emptied so that an earlier picture's message cannot be given as the reason for this one.
        // The flag covers both the search and the load, and while it is set the log callback
        // stores warnings instead of printing them.
        lastLog_.clear();
        drawingPicture_ = true;
        auto file = resources_.Resolve(picture, ResourceKind::Picture);
        const sdl::CachedPicture* p =
            file ? pictures_->Get(*file, {static_cast<float>(at.w), static_cast<float>(at.h)}, false) : nullptr;
        drawingPicture_ = false;
        if (!file) return "does not exist" + (lastLog_.empty() ? std::string() : " (" + lastLog_ + ")");
        if (!p) return "does not load" + (lastLog_.empty() ? std::string() : ": " + lastLog_);
        SDL_RenderCopy(renderer_, p->texture, nullptr, &at);
        return {};
    }

    // Works from both ends of the column: the title and texts run down from the top, while the
    // notes have their height set aside at the bottom.
    void Texts(const SectionData& s, const StageData& stage, int x, int y) {
        const std::string title = std::to_string(s.sectionId) + "  " + s.sectionName;
        std::vector<std::string> notes{AnswerNote(s)};
        if (!s.illust.empty()) notes.push_back("its own picture: " + PicturePath("Texture/Image/illust/", s.illust));
        else notes.push_back("the chapter's picture: " + PicturePath("Texture/Image/illust/", stage.illust));
        const std::pair<const std::string*, const std::string*> blocks[] = {
            {&questionHeading_, &s.question}, {&hintHeading_, &s.hint}, {&answerHeading_, &s.answer}};
        int notesHeight = 0;
        for (const std::string& n : notes) notesHeight += Height(n, kNote) + 4;
        const int titleHeight = Height(title, kTitle);
        // With a title 40 high and notes taking 56, this leaves 800 - 56 - 40 - 34 = 670 pixels
        // for the three headings and their texts.
        const int room = kPictureHeight - notesHeight - titleHeight - kTextGap - 2 - kTextGap;
        // The largest body size at which the three texts fit the column.
        int body = kBody;
        // Heights are measured again at each size because a smaller size also wraps differently.
        // Sizes 28 down to 19 are tried; 18 is taken without measuring when none of them fits.
        for (; body > kSmallestBody; --body) {
            int used = 0;
            for (const auto& [heading, text] : blocks)
                used += Height(*heading, kSmall) + 4 + Height(*text, body) + kTextGap;
            if (used <= room) break;
        }
        int at = y + Text(title, kTitle, x, y, kColumn, kInk) + kTextGap;
        Fill({x, at, kColumn, 2}, kBrass);
        at += 2 + kTextGap;
        for (const auto& [heading, text] : blocks) {
            at += Text(*heading, kSmall, x, at, kColumn, kLeather) + 4;
            // The last argument is the space left above the notes: with 100 pixels left, a text
            // 140 high is given 100.
            at += Text(*text, body, x, at, kColumn, kInk, y + kPictureHeight - notesHeight - at) + kTextGap;
        }
        // The notes start at a fixed distance from the picture's bottom, however short the texts
        // above them are.
        at = y + kPictureHeight - notesHeight;
        for (const std::string& n : notes) at += Text(n, kNote, x, at, kColumn, kLeather) + 4;
    }

    // Measures at the full column width, the same width Texts draws with, so measured and drawn
    // heights agree.
    int Height(const std::string& text, int size) { return labels_->Height(text, size, kColumn); }

    // Draws text wrapped at `width` from (x, y), at most `room` pixels tall; its height.
    int Text(const std::string& text, int size, int x, int y, int width, Colour c, int room = 0) {
        const int height = labels_->Height(text, size, width);
        // A room of 0, the default, sets no limit, and a room larger than the text shrinks to it,
        // so the returned value is the height actually taken up.
        if (room <= 0 || room > height) room = height;
        if (room <= 0) return 0;
        const sdl::CachedLabel* label = labels_->Get(text, size, width, room, Align::UpperLeft);
        // The height is returned even without a texture, so whatever follows keeps its place.
        if (!label || !label->texture) return room;
        // The tint stays on the cached texture, so it is set before every copy rather than once.
        SDL_SetTextureColorMod(label->texture, c.r, c.g, c.b);
        const SDL_Rect to{x + label->x, y + label->y, label->width, label->height};
        SDL_RenderCopy(renderer_, label->texture, nullptr, &to);
        return room;
    }

    void Fill(const SDL_Rect& r, Colour c) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(renderer_, &r);
    }

    // These two come before the log, and the log before the resources, because members are built
    // in the order declared: the callback uses the first two, and the resources are built with the
    // log.
    std::string lastLog_;
    bool drawingPicture_ = false;
    engine::Log log_;
    engine::Resources resources_;
    fs::path dir_;
    ProofLanguage language_;
    std::string questionHeading_, hintHeading_, answerHeading_;
    sdl::SurfacePtr surface_;
    // Owned here as a plain pointer: Run creates it and destroys it.
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::TextureCache> pictures_;
    std::unique_ptr<sdl::TextCache> labels_;
    ProofReport report_;
};

}  // namespace

std::optional<ProofLanguage> ProofLanguageOf(std::string_view tag) {
    // The three kinds of Chinese share one set of level files and one interface language. A
    // language classified as Other falls out of the switch to nullopt.
    switch (engine::ClassifyLanguage(tag)) {
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified:
        case engine::SystemLanguage::ChineseTraditional:
            return ProofLanguage{"CnStagePath", "Chinese", LocalizationManager::chinese};
        case engine::SystemLanguage::English:
            return ProofLanguage{"EnStagePath", "English", LocalizationManager::english};
        case engine::SystemLanguage::Japanese:
            return ProofLanguage{"JaStagePath", "Japanese", LocalizationManager::japanese};
        case engine::SystemLanguage::Russian:
            return ProofLanguage{"RuStagePath", "Russian", LocalizationManager::russian};
        case engine::SystemLanguage::Other:
            break;
    }
    return std::nullopt;
}

// Positions run left to right, then down: 0 is at (32, 148), 1 at (1184, 148), 2 at (32, 996) and
// 3 at (1184, 996). Higher positions would lie below the sheet.
SDL_Rect ProofPictureRect(int position) {
    return {kMargin + (position % 2) * (kCellWidth + kCellGap), kTop + (position / 2) * (kPictureHeight + kCellGap),
            kPictureWidth, kPictureHeight};
}

std::string ProofSheetName(int file, int chapter) {
    return "file" + std::to_string(file) + "_chapter" + std::to_string(chapter) + ".png";
}

ProofReport WriteProofSheets(const fs::path& assets, const std::vector<fs::path>& packs, const fs::path& dir,
                             const ProofLanguage& language) {
    // The temporary object lives until Run has returned, and the report is moved out of it before
    // it goes.
    return Sheets(assets, packs, dir, language).Run();
}

}  // namespace velmora::check
