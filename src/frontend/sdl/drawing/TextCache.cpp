/*
 * Lays out label text and draws it into white textures, cached by text, font sizes, rect and
 * alignment. Get looks in labels_ first; on a miss during the first frame it tries a raster from
 * the cache folder, then a shipped one, and otherwise has Render draw with SDL_ttf at the size Lay
 * settles on. SDL_ttf and the font search start only when a font is first needed, and their
 * outcome is remembered. NextFrame moves the frame counter that both the first-frame rule and the
 * eviction depend on, so it runs before a frame's labels are asked for.
 */
#include "frontend/sdl/drawing/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/ContentLimits.h"
#include "frontend/sdl/drawing/FontFinder.h"
#include "frontend/sdl/drawing/KeptFolders.h"
#include "frontend/sdl/Libraries.h"
#include "frontend/sdl/drawing/LineBreak.h"

namespace velmora::sdl {

namespace {

using Align = engine::Text::Align;

// 0 left or top, 1 centre, 2 right or bottom.
int Column(Align a) { return static_cast<int>(a) % 3; }
// Alignments count along rows of three: 5 is column 2, row 1, so right and middle.
int Row(Align a) { return static_cast<int>(a) / 3; }
// With 101 pixels of room and 40 used, centre gives 30 and right gives 61. It goes negative when
// more is used than there is room for.
int Place(int room, int used, int where) { return where == 0 ? 0 : where == 1 ? (room - used) / 2 : room - used; }

// The function returned holds a reference to ttf and a bare font pointer, so it must not outlive
// either. The run is copied because SDL_ttf wants a terminated string; a run that cannot be
// measured counts as 0 wide.
MeasureText MeasureWith(const Ttf& ttf, TTF_Font* font) {
    return [&ttf, font](std::string_view run) {
        if (run.empty()) return 0;
        int w = 0, h = 0;
        std::string s(run);
        return ttf.SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
    };
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, engine::Log& log, std::optional<std::filesystem::path> fontFile,
                     std::filesystem::path remember, std::filesystem::path shipped)
    : renderer_(renderer), log_(log), fontFile_(std::move(fontFile)), remember_(std::move(remember)) {
    // Reads remember_, not the parameter, which was moved from above. An empty folder leaves kept_
    // null, and Get then skips the kept labels altogether.
    if (!remember_.empty()) kept_ = std::make_unique<RasterStore>(remember_ / kKeptLabels.name, kKeptLabels.limit);
    if (!shipped.empty())
        shipped_ = std::make_unique<RasterStore>(std::move(shipped), RasterStore::kDefaultLimit, true);
}

bool TextCache::StartTtf() {
    // With the first label: a frame of kept pictures alone never loads SDL_ttf.
    if (ttfTried_) return ttf_ != nullptr;
    // Set before the attempt, so a failure is logged once and later calls just answer false.
    ttfTried_ = true;
    std::string why;
    const Ttf* ttf = Ttf::Get(&why);
    if (ttf && ttf->Init() != 0) {
        why = std::string("cannot start SDL_ttf: ") + SDL_GetError();
        // Dropped so that ttf_ stays null and the destructor does not call Quit without a
        // successful Init.
        ttf = nullptr;
    }
    if (!ttf) log_.Error(why + "; labels are not drawn");
    ttf_ = ttf;
    return ttf_ != nullptr;
}

// Fonts must be closed while SDL_ttf still runs, hence before Quit.
TextCache::~TextCache() {
    labels_.clear();
    fonts_.clear();
    if (ttf_) ttf_->Quit();
}

// Searches once and then repeats the answer, a failure included. A font file given to the
// constructor wins without any search. With recall false, FindFont is told not to rely on the
// remembered face.
bool TextCache::FindFace(bool recall) {
    if (looked_) return fontFile_.has_value();
    looked_ = true;
    if (fontFile_) return true;
    std::string why;
    auto face = FindFont("zh-cn", remember_, recall, &why);
    if (!face) {
        log_.Error("no font found through fontconfig: " + why + "; labels are not drawn");
        return false;
    }
    if (!face->coversLanguage)
        log_.Warning("no font with Chinese glyphs found (install fonts-wqy-microhei); using " + face->file.string());
    fontFile_ = face->file;
    fontIndex_ = face->index;
    remembered_ = face->remembered;
    return true;
}

// One open font per pixel size. The pointer is borrowed from fonts_, and NextFrame may close a
// font that has gone unused, so it is not to be held across frames.
TTF_Font* TextCache::FontAt(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font.get();
    }
    if (!StartTtf() || !FindFace()) return nullptr;
    FontPtr font(ttf_->OpenFontIndex(fontFile_->string().c_str(), pixelSize, fontIndex_));
    if (!font && remembered_) {
        // Only a former run's guess: ask fontconfig again, and remember its answer instead.
        log_.Warning("the remembered font " + fontFile_->string() + " does not open (" + SDL_GetError() +
                     "); asking fontconfig again");
        fontFile_.reset();
        // Without this FindFace would return at once with the file just reset, and fontconfig
        // would not be asked.
        looked_ = false;
        if (!FindFace(false)) return nullptr;
        font.reset(ttf_->OpenFontIndex(fontFile_->string().c_str(), pixelSize, fontIndex_));
    }
    if (!font) {
        log_.Error("cannot open font " + fontFile_->string() + ": " + SDL_GetError() + "; labels are not drawn");
        // looked_ stays true, so sizes not open yet now fail quietly, while those already in
        // fonts_ are still served.
        fontFile_.reset();  // FindFace now answers no, so this is said once
        return nullptr;
    }
    return fonts_.insert_or_assign(pixelSize, Font{std::move(font), frame_}).first->second.font.get();
}

// The pointer leads into labels_, and NextFrame may erase the entry, so ask again in each frame. A
// label that shows nothing is cached too, with a null texture, and is not laid out again while it
// stays in use.
const CachedLabel* TextCache::Get(std::string_view text, int pixelSize, int width, int height, Align align,
                                  int minPixelSize) {
    if (pixelSize <= 0 || width <= 0 || height <= 0) return nullptr;
    // No minimum means no shrinking: for size 30, a minimum of 0 or of 40 becomes 30, and both
    // share one key.
    minPixelSize = minPixelSize <= 0 ? pixelSize : std::min(minPixelSize, pixelSize);
    // Content can hold a text of any length; far less than the limit fills any label.
    text = engine::CutText(text);
    Key key{std::string(text), pixelSize, width, height, align, minPixelSize};
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.lastUsed = frame_;
        // The font kept alive is that of the size drawn, not the size asked for: a label of 30
        // shrunk to 24 refreshes only font 24.
        if (auto f = fonts_.find(it->second.label.pixelSize); f != fonts_.end()) f->second.lastUsed = frame_;
        return &it->second.label;
    }
    // Until the second frame: labels of the first are read from, or kept in, the cache folder;
    // so is one that stood in for the first frame, once drawn.
    const bool redo = redo_.erase(key) > 0;
    // The test of kept_ here covers ReadKept and Keep, which use it unchecked.
    const bool first = kept_ && (frame_ <= 1 || redo);
    Entry entry;
    // The kept raster goes first because it matches the font and sizes exactly, where a shipped
    // one may be scaled. A failed read may leave the entry partly filled; Render replaces it
    // whole.
    if (first && ReadKept(key, entry)) {
        ++keptHits_;
    } else if (frame_ <= 1 && ReadShipped(key, entry)) {
        ++shippedHits_;
    } else {
        // Nothing is cached without a font, so a later call tries again.
        if (!FontAt(pixelSize)) return nullptr;
        SurfacePtr block;
        entry = Render(text, pixelSize, minPixelSize, width, height, align, first ? &block : nullptr);
        // The block comes back only when a texture was made from it, so blank labels are not
        // written.
        if (block) Keep(key, entry, block.get());
    }
    entry.lastUsed = frame_;
    // Counts labels newly added, those read from a folder included.
    ++renders_;
    return &labels_.insert_or_assign(std::move(key), std::move(entry)).first->second.label;
}

// If no size fits, the smallest one that opened stays in the result, with the cuts flagged. A null
// font in the result means that no size opened at all.
TextCache::Laid TextCache::Lay(std::string_view text, int pixelSize, int minPixelSize, int width, int height) {
    // The largest size from pixelSize down where the whole text fits, broken only where it
    // may break; a size whose font does not open is passed over.
    Laid laid;
    size_t fit = 0;
    for (int trial = pixelSize; trial >= minPixelSize; --trial) {
        TTF_Font* f = FontAt(trial);
        if (!f) continue;
        const MeasureText measure = MeasureWith(*ttf_, f);
        laid.font = f;
        laid.label.pixelSize = trial;
        laid.lines = BreakLines(text, width, measure, &laid.label.cutWord);
        laid.label.cutWidth =
            std::any_of(laid.lines.begin(), laid.lines.end(), [&](const std::string& l) { return measure(l) > width; });
        laid.lineHeight = ttf_->FontHeight(f);
        // At least 1, since it divides the height below.
        laid.skip = std::max(1, ttf_->FontLineSkip(f));
        // Only whole lines that fit the rect's height, but at least one (cut at the rect).
        fit = height >= laid.lineHeight ? static_cast<size_t>((height - laid.lineHeight) / laid.skip + 1) : 1;
        if (laid.lines.size() <= fit && laid.lineHeight <= height && !laid.label.cutWord && !laid.label.cutWidth)
            break;
    }
    if (!laid.font) return laid;
    laid.label.cutLines = laid.lines.size() > fit || laid.lineHeight > height;
    laid.lines.resize(std::min(laid.lines.size(), fit));
    laid.label.lines = static_cast<int>(laid.lines.size());
    return laid;
}

// Shares Lay with Render, so its sizes and cuts agree with what is drawn. The texture and position
// stay unset, and the result is not cached.
std::optional<CachedLabel> TextCache::Fit(std::string_view text, int pixelSize, int width, int height,
                                          int minPixelSize) {
    if (pixelSize <= 0 || width <= 0 || height <= 0) return std::nullopt;
    minPixelSize = minPixelSize <= 0 ? pixelSize : std::min(minPixelSize, pixelSize);
    Laid laid = Lay(engine::CutText(text), pixelSize, minPixelSize, width, height);
    if (!laid.font) return std::nullopt;
    return laid.label;
}

// The text is rendered white so that the colour given at draw time alone decides how it looks. An
// entry without a texture means nothing to show, and keep is then left untouched.
TextCache::Entry TextCache::Render(std::string_view text, int pixelSize, int minPixelSize, int width, int height,
                                   Align align, SurfacePtr* keep) {
    Laid laid = Lay(text, pixelSize, minPixelSize, width, height);
    Entry entry;
    if (!laid.font) return entry;
    TTF_Font* font = laid.font;
    const std::vector<std::string>& lines = laid.lines;
    const int lineHeight = laid.lineHeight, skip = laid.skip;
    entry.label = laid.label;

    std::vector<SurfacePtr> rendered;
    int used = 0;
    for (const auto& line : lines) {
        SurfacePtr s;
        // SDL_ttf refuses text of zero width, so an empty line leaves a null in its place; the
        // index of the lines after it still gives their row.
        if (!line.empty()) s.reset(ttf_->RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
        if (s) used = std::max(used, s->w);
        rendered.push_back(std::move(s));
    }
    int w = std::min(width, used);
    int h = std::min(height, static_cast<int>(lines.size() - 1) * skip + lineHeight);
    if (w <= 0 || h <= 0) return entry;
    // A new surface starts fully transparent, so the space beside shorter lines shows nothing.
    SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!block) return entry;
    for (size_t i = 0; i < rendered.size(); ++i) {
        if (!rendered[i]) continue;
        // Copies the alpha as it is. Blending onto the transparent block would multiply the edges
        // by their alpha here and again when the label is drawn, darkening them.
        SDL_SetSurfaceBlendMode(rendered[i].get(), SDL_BLENDMODE_NONE);
        // A line wider than the block starts at a negative x and the blit clips it: 120 pixels
        // centred in 100 start at -10 and lose 10 on both sides.
        SDL_Rect at{Place(w, rendered[i]->w, Column(align)), static_cast<int>(i) * skip, 0, 0};
        SDL_BlitSurface(rendered[i].get(), nullptr, block.get(), &at);
    }
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, block.get()));
    if (!entry.texture) return entry;
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.label.texture = entry.texture.get();
    entry.label.width = w;
    entry.label.height = h;
    entry.label.x = Place(width, w, Column(align));
    entry.label.y = Place(height, h, Row(align));
    if (keep) *keep = std::move(block);
    return entry;
}

std::optional<RasterStore::Key> TextCache::KeptKey(const Key& key) {
    // The face comes from the memo or the command line: no fontconfig, no SDL_ttf.
    if (!looked_ && !fontFile_) {
        auto face = RecallFont("zh-cn", remember_);
        if (!face) return std::nullopt;
        // Leaves the state FindFace would: no further search, but FontAt may still ask fontconfig
        // again if this file does not open.
        looked_ = remembered_ = true;
        fontFile_ = face->file;
        fontIndex_ = face->index;
    }
    if (!fontFile_) return std::nullopt;
    auto stored = RasterStore::KeyFor(*fontFile_, 0);  // an edited font file misses
    if (!stored) return std::nullopt;
    const auto& [text, pixelSize, width, height, align, minPixelSize] = key;
    // The text goes last because it may itself hold spaces and line breaks. Size 24, minimum 18, a
    // rect of 200x40, alignment 4 and face 0 give the line "0 24 18 200x40 4" before it.
    stored->file = "label\n" + stored->file + "\n" + std::to_string(fontIndex_) + ' ' + std::to_string(pixelSize) +
                   ' ' + std::to_string(minPixelSize) + ' ' + std::to_string(width) + 'x' + std::to_string(height) +
                   ' ' + std::to_string(static_cast<int>(align)) + '\n' + text;
    return stored;
}

bool TextCache::ReadKept(const Key& key, Entry& entry) {
    auto stored = KeptKey(key);
    if (!stored) return false;
    std::string note;
    SurfacePtr block = kept_->Read(*stored, &note);
    if (!block) return false;
    CachedLabel& l = entry.label;
    int cutLines = 0, cutWidth = 0, cutWord = 0;
    // The order is the one Keep writes, so the two change together: "24 2 0 1 0" is size 24, two
    // lines, cut in width only.
    if (std::sscanf(note.c_str(), "%d %d %d %d %d", &l.pixelSize, &l.lines, &cutLines, &cutWidth, &cutWord) != 5)
        return false;
    l.cutLines = cutLines, l.cutWidth = cutWidth, l.cutWord = cutWord;
    const auto& [text, pixelSize, width, height, align, minPixelSize] = key;
    // Render never makes a block larger than its rect, so such a raster does not belong to this
    // label.
    if (block->w > width || block->h > height) return false;
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, block.get()));
    if (!entry.texture) return false;
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    l.texture = entry.texture.get();
    l.width = block->w;
    l.height = block->h;
    l.x = Place(width, l.width, Column(align));
    l.y = Place(height, l.height, Row(align));
    return true;
}

void TextCache::Keep(const Key& key, const Entry& entry, SDL_Surface* block) {
    // Worked out afresh: FontAt may have replaced a remembered font since ReadKept, and the raster
    // belongs under the font it was drawn with.
    auto stored = KeptKey(key);
    if (!stored || !entry.texture) return;
    const CachedLabel& l = entry.label;
    std::string note = std::to_string(l.pixelSize) + ' ' + std::to_string(l.lines) + ' ' + std::to_string(l.cutLines) +
                       ' ' + std::to_string(l.cutWidth) + ' ' + std::to_string(l.cutWord);
    // A label the folder cannot take is only drawn with SDL_ttf next time too.
    if (!kept_->Write(*stored, block, note)) return;
    // Pruned once in the cache's lifetime, after the first label written.
    if (!pruned_) kept_->Prune();
    pruned_ = true;
}

// Neither size nor font is part of the key, so one raster can serve several output scales;
// ReadShipped compares the proportions instead.
RasterStore::Key TextCache::ShippedKey(std::string_view text, Align align) {
    return {"shipped label\n" + std::to_string(static_cast<int>(align)) + '\n' + std::string(text), 0, 0, 0};
}

bool TextCache::Ship(std::string_view text, int pixelSize, int width, int height, Align align, int minPixelSize,
                     RasterStore& into, std::string& error) {
    // Normalised as in Get, because ReadShipped compares this minimum with the one in Get's key.
    minPixelSize = minPixelSize <= 0 ? pixelSize : std::min(minPixelSize, pixelSize);
    text = engine::CutText(text);
    if (pixelSize <= 0 || width <= 0 || height <= 0 || !FontAt(pixelSize)) {
        error = "no font to draw \"" + std::string(text) + "\" with";
        return false;
    }
    SurfacePtr block;
    Entry entry = Render(text, pixelSize, minPixelSize, width, height, align, &block);
    if (!block) {
        error = "\"" + std::string(text) + "\" shows nothing";
        return false;
    }
    const CachedLabel& l = entry.label;
    // The size it was laid out for, then what Get reports of it.
    std::string note = std::to_string(pixelSize) + ' ' + std::to_string(minPixelSize) + ' ' + std::to_string(width) +
                       ' ' + std::to_string(height) + ' ' + std::to_string(l.pixelSize) + ' ' +
                       std::to_string(l.lines) + ' ' + std::to_string(l.cutLines) + ' ' + std::to_string(l.cutWidth) +
                       ' ' + std::to_string(l.cutWord);
    if (!into.Write(ShippedKey(text, align), block.get(), note)) {
        error = into.lastError();
        return false;
    }
    return true;
}

bool TextCache::ReadShipped(const Key& key, Entry& entry) {
    if (!shipped_) return false;
    const auto& [text, pixelSize, width, height, align, minPixelSize] = key;
    std::string note;
    SurfacePtr block = shipped_->Read(ShippedKey(text, align), &note);
    if (!block) return false;
    int size = 0, min = 0, w = 0, h = 0, drawnSize = 0, lines = 0, cutLines = 0, cutWidth = 0, cutWord = 0;
    // Nine numbers in the order Ship writes them; the first four describe the request, the rest
    // the result.
    if (std::sscanf(note.c_str(), "%d %d %d %d %d %d %d %d %d", &size, &min, &w, &h, &drawnSize, &lines, &cutLines,
                    &cutWidth, &cutWord) != 9 ||
        size <= 0 || block->w > w || block->h > h)
        return false;
    // The same label at another scale: its rect and sizes scaled alike, each to its rounding.
    const float s = static_cast<float>(width) / static_cast<float>(w);
    // Shipped for 200x40 at size 24 and wanted 300 wide, s is 1.5: heights of 59 to 61 and sizes
    // of 35 to 37 pass, which allows for the separate rounding of each.
    auto near = [s](int shipped, int wanted) { return std::abs(static_cast<float>(shipped) * s - wanted) <= 1.5f; };
    if (!near(h, height) || !near(size, pixelSize) || !near(min, minPixelSize)) return false;
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, block.get()));
    if (!entry.texture) return false;
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    // The texture keeps the shipped block's pixels while the width and height below are scaled, so
    // drawing stretches it.
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    CachedLabel& l = entry.label;
    l.texture = entry.texture.get();
    l.pixelSize = static_cast<int>(std::lround(static_cast<float>(drawnSize) * s));
    l.lines = lines;
    l.cutLines = cutLines, l.cutWidth = cutWidth, l.cutWord = cutWord;
    // A block 81 wide at 1.5 becomes 122. The clamp keeps rounding from passing the rect or
    // reaching 0.
    l.width = std::clamp(static_cast<int>(std::lround(static_cast<float>(block->w) * s)), 1, width);
    l.height = std::clamp(static_cast<int>(std::lround(static_cast<float>(block->h) * s)), 1, height);
    l.x = Place(width, l.width, Column(align));
    l.y = Place(height, l.height, Row(align));
    // Marks it for NextFrame to drop, so that it is drawn properly from the second frame on.
    entry.standIn = true;
    return true;
}

int TextCache::Height(std::string_view text, int pixelSize, int width) {
    if (pixelSize <= 0 || width <= 0) return 0;
    TTF_Font* font = FontAt(pixelSize);
    if (!font) return 0;
    const size_t lines = BreakLines(engine::CutText(text), width, MeasureWith(*ttf_, font)).size();
    return static_cast<int>(lines - 1) * std::max(1, ttf_->FontLineSkip(font)) + ttf_->FontHeight(font);
}

void TextCache::NextFrame() {
    ++frame_;
    // Past the first frame: stand-ins are drawn again with SDL_ttf, at their own size and font.
    if (frame_ >= 2)
        std::erase_if(labels_, [&](const auto& e) {
            // Remembered so that Get still uses the cache folder for this label after the first
            // frame, and the next run can find it there at its exact size.
            if (e.second.standIn) redo_.insert(e.first);
            return e.second.standIn;
        });
    // Unused for exactly kKeepFrames frames still stays; one more and it goes. Pointers handed out
    // by Get and FontAt may end here.
    std::erase_if(labels_, [&](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
    std::erase_if(fonts_, [&](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
}

}  // namespace velmora::sdl
