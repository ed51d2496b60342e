#include "check/TextFit.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "app/RunnerHost.h"
#include "app/ScriptRunner.h"
#include "engine/ContentLimits.h"
#include "engine/Engine.h"
#include "engine/HostActivity.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Visibility.h"
#include "frontend/headless/HeadlessPlatform.h"
#include "frontend/sdl/drawing/SdlRenderer.h"
#include "navigation/GameTitleText.h"
#include "navigation/QKLogPanel.h"
#include "play/QKQuestionPanel.h"

namespace velmora::check {

namespace fs = std::filesystem;
using engine::LabelDraw;

namespace {

// A level text as a box shows it, for a chapter (`section` null) or one of its sections.
using Compose = std::function<std::string(int chapter, const StageData&, const SectionData*)>;

struct BoxKind {
    const char* field;  // the text's key in the level data
    const char* where;  // the box, as an author knows it
    const char* label;  // the label's node, or the list whose first item holds it
    const char* item;   // the label under that item; null when `label` is the label
    bool grows;         // the box grows with its text (the diary's entries): only its width binds
    bool perSection;
    Compose text;
};

const SectionData& S(const SectionData* s) { return *s; }

const std::string& FieldOf(const SectionData& s, std::string_view field) {
    return field == "question" ? s.question : field == "hint" ? s.hint : field == "answer" ? s.answer : s.sectionName;
}

const std::vector<BoxKind>& Kinds() {
    static const std::vector<BoxKind> kinds = {
        {"stageName", "the chapter intro's title", "Canvas/StageStrart/ShowText/Content", nullptr, false, false,
         [](int, const StageData& st, const SectionData*) { return st.stageName; }},
        {"stageName", "the chapter list's entry", "Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content",
         "Section1/Conent", false, false, [](int, const StageData& st, const SectionData*) { return st.stageName; }},
        {"sectionName", "the question card's title", "Canvas/QuestionPanel/bg/ShowTextBG/TitleText", nullptr, false,
         true,
         [](int, const StageData&, const SectionData* s) { return QKQuestionPanel::TitleFor(S(s).sectionId, S(s).sectionName); }},
        {"sectionName", "the game screen's title", "GameTitle/Label", nullptr, false, true,
         [](int chapter, const StageData&, const SectionData* s) {
             return GameTitleText::TitleFor(chapter, S(s).sectionId, S(s).sectionName);
         }},
        {"sectionName", "the question list's entry", "Canvas/ShowSectionQuestion/Question Scroll View/Viewport/Content",
         "Conent", false, true, [](int, const StageData&, const SectionData* s) { return S(s).sectionName; }},
        {"question", "the question card", "Canvas/QuestionPanel/bg/ShowTextBG/ShowText/Viewport/Content/QuestionText",
         nullptr, false, true, [](int, const StageData&, const SectionData* s) { return S(s).question; }},
        {"hint", "the hint card", "Canvas/HintPanel/bg/HintBg/ShowTextBG/HintText", nullptr, false, true,
         [](int, const StageData&, const SectionData* s) { return S(s).hint; }},
        {"answer", "the solved screen's explanation", "Canvas/SolvePanel/ShowText/Viewport/Content/Text", nullptr,
         false, true, [](int, const StageData&, const SectionData* s) { return S(s).answer; }},
        {"answer", "the diary's entry", "Canvas/LogPanel/bg/ShowTextBG/Diary Scroll View/Viewport/Content", "Text",
         true, true,
         [](int, const StageData&, const SectionData* s) { return QKLogPanel::CompleteEntry(S(s).sectionId, S(s)); }},
    };
    return kinds;
}

// Every screen that shows a level text, from a fresh start: each `screenshot` reads the boxes
// it finds.
const char* const kTour =
    "frames 1\n"
    "wait 2\n"
    "click Canvas/StartGame/bg/StartBtn\n"
    "wait 1\n"
    "screenshot chapter_intro\n"
    "click Canvas/StageStrart\n"
    "wait 1\n"
    "screenshot question_card\n"
    "click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n"
    "invoke Canvas/GamePanel CloseTutorial\n"
    "wait 1\n"
    "screenshot game_screen\n"
    "invoke Canvas/HintPanel Show\n"
    "wait 1\n"
    "screenshot hint\n"
    "invoke Canvas/HintPanel OnCloseBtn\n"
    "invoke Canvas/SolvePanel Show\n"
    "wait 1\n"
    "screenshot solved\n"
    "invoke Canvas/SolvePanel Hide\n"
    "click GameTitle/LogBtn\n"
    "wait 2\n"
    "screenshot diary\n"
    "invoke Canvas/LogPanel OnCloseBtn\n"
    "wait 1\n"
    "invoke Canvas/ChoiceLevel Show\n"
    "invoke Canvas/GamePanel Hide\n"
    "wait 1\n"
    "screenshot chapter_list\n"
    "click \"Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/Stage1/Section1\"\n"
    "wait 1\n"
    "screenshot question_list\n";

// The box made far taller than any text, its top kept: the width alone decides.
void Unbounded(LabelDraw& d) {
    constexpr float kUnbounded = 100000;
    const engine::Vec2 down = (d.rect[0] - d.rect[3]) * (kUnbounded / (d.rect[0] - d.rect[3]).Length());
    d.rect[0] = d.rect[3] + down;
    d.rect[1] = d.rect[2] + down;
}

// The label of a box in the scene, or null while its screen has not built it.
const engine::Node* LabelNode(const engine::Scene& scene, const BoxKind& kind) {
    const engine::Node* at = scene.Find(kind.label);
    if (!at || !kind.item) return at;
    for (const auto& child : at->children())
        if (const engine::Node* label = child->Find(kind.item)) return label;
    return nullptr;
}

// The runner's host: reads the boxes of each screen the tour shows.
class BoxReader : public app::RunnerHost {
public:
    explicit BoxReader(headless::HeadlessPlatform& platform) : platform_(platform) {}
    std::vector<std::string> opened() const override { return platform_.opened(); }
    void ResetQuit() override { platform_.ResetQuit(); }
    void FrameDone(engine::Engine&) override {}
    std::optional<std::string> Screenshot(engine::Engine& engine, const fs::path&) override {
        const engine::SceneView view(engine.scene());
        for (size_t k = 0; k < Kinds().size(); ++k) {
            const engine::Node* node = LabelNode(engine.scene(), Kinds()[k]);
            const engine::NodeView* v = node ? view.Find(*node) : nullptr;
            const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
            if (!v || !text || v->inherited.alpha <= 0) continue;
            LabelDraw d;
            d.rect = v->rect().Corners();
            d.fontSize = text->fontSize;
            d.minFontSize = text->SmallestFontSize();
            d.alignment = text->alignment;
            d.scale = v->world.ApplyVector({0, 1}).Length();
            if (Kinds()[k].grows) Unbounded(d);
            boxes[k] = d;
        }
        return std::nullopt;
    }
    std::map<size_t, LabelDraw> boxes;  // by kind

private:
    headless::HeadlessPlatform& platform_;
};

// The number of code points of a UTF-8 text, and the byte length of its first n.
size_t CodePoints(std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
size_t PrefixBytes(std::string_view s, size_t n) {
    size_t i = 0;
    for (size_t seen = 0; i < s.size(); ++i)
        if ((s[i] & 0xC0) != 0x80 && seen++ == n) break;
    return i;
}

}  // namespace

// Lays the texts out as the window's renderer does; one for every shape, so that the fonts of
// each size are opened once. Sizes in world units are output pixels at every shape alike.
struct TextFit::Layouter {
    engine::Log log{engine::Log::SilentSink()};
    std::unique_ptr<engine::Resources> resources;
    sdl::SurfacePtr surface;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<sdl::SdlRenderer> renderer;

    ~Layouter() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
    }
    std::optional<sdl::CachedLabel> LayOut(LabelDraw d, std::string_view text) {
        d.text = text;
        return renderer->Fit(d);
    }
};

struct TextFit::Shape {
    ScreenShape shape;
    std::map<size_t, LabelDraw> boxes;
    Layouter* layouter = nullptr;

    std::optional<sdl::CachedLabel> LayOut(const LabelDraw& d, std::string_view text) {
        return layouter->LayOut(d, text);
    }
    // Whether some size from the label's own down to its smallest holds the whole text, as the
    // game looks for one. The smallest alone is tried first: it holds most texts, in one trial.
    bool Fits(const LabelDraw& d, std::string_view text) {
        auto whole = [](const std::optional<sdl::CachedLabel>& l) {
            return l && !l->cutLines && !l->cutWidth && !l->cutWord;
        };
        LabelDraw smallest = d;
        smallest.fontSize = d.minFontSize;
        return whole(LayOut(smallest, text)) || whole(LayOut(d, text));
    }
};

TextFit::TextFit() = default;
TextFit::~TextFit() = default;

std::unique_ptr<TextFit> TextFit::Measure(const fs::path& assets, const std::vector<fs::path>& packs,
                                          std::string& error) {
    std::unique_ptr<TextFit> fit(new TextFit);
    fit->layouter_ = std::make_unique<Layouter>();
    Layouter& layouter = *fit->layouter_;
    layouter.resources = std::make_unique<engine::Resources>(assets, packs, layouter.log);
    layouter.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    layouter.sdl = layouter.surface ? SDL_CreateSoftwareRenderer(layouter.surface.get()) : nullptr;
    if (!layouter.sdl) {
        error = std::string("no renderer to lay the texts out with: ") + SDL_GetError();
        return nullptr;
    }
    layouter.renderer = std::make_unique<sdl::SdlRenderer>(layouter.sdl, *layouter.resources, layouter.log);
    for (const ScreenShape& s : kScreenShapes) {
        auto shape = std::make_unique<Shape>();
        shape->shape = s;
        shape->layouter = &layouter;
        const engine::Vec2 size{static_cast<float>(s.width), static_cast<float>(s.height)};
        const std::string at = std::to_string(s.width) + " x " + std::to_string(s.height);
        // The banner's strip shrinks the interface where it is taller than the layouts leave free.
        engine::RecordingHost host;
        engine::EngineOptions options;
        options.assets = assets;
        options.packs = packs;
        options.seed = 1;
        options.analytics = false;
        options.host = &host;
        headless::HeadlessPlatform platform("zh-Hans", size);
        BoxReader reader(platform);
        std::istringstream script(kTour);
        std::ostringstream out, err;
        const int status = app::ScriptRunner(options, layouter.log, platform, reader, out, err).Run(script);
        if (status != 0) {
            error = "the game's screens did not come up at " + at + ": " + err.str();
            return nullptr;
        }
        for (size_t k = 0; k < Kinds().size(); ++k)
            if (!reader.boxes.contains(k)) {
                error = std::string("no ") + Kinds()[k].where + " (" + Kinds()[k].label + ") at " + at;
                return nullptr;
            }
        shape->boxes = std::move(reader.boxes);
        fit->shapes_.push_back(std::move(shape));
    }
    // A label with no font shows nothing and would pass: say so instead.
    if (!fit->shapes_.front()->LayOut(fit->shapes_.front()->boxes.begin()->second, "1")) {
        error = "no font to lay the level texts out with";
        return nullptr;
    }
    return fit;
}

std::vector<Problem> TextFit::Check(const JsonData& data, const std::string& file) {
    std::vector<Problem> problems;
    for (size_t i = 0; i < data.stage.size(); ++i) {
        const StageData& stage = data.stage[i];
        const int chapter = static_cast<int>(i) + 1;
        const std::string stageAt = "stage[" + std::to_string(i) + "]";
        auto checkOne = [&](size_t k, const SectionData* section, const std::string& at) {
            const BoxKind& kind = Kinds()[k];
            // An empty text or one beyond the length limit is a problem of its own already.
            const std::string& own = kind.perSection ? FieldOf(*section, kind.field) : stage.stageName;
            auto unusable = [](const std::string& t) { return t.empty() || t.size() > engine::kMaxTextBytes; };
            if (unusable(own)) return;
            // The diary's entry holds the section's name and question too.
            if (kind.grows && (unusable(section->sectionName) || unusable(section->question))) return;
            const std::string text = kind.text(chapter, stage, section);
            // The shape where the most is cut: the fewest characters of the text fit.
            struct Worst {
                Shape* shape = nullptr;
                size_t fitting = 0;
            } worst;
            const size_t length = CodePoints(text);
            for (auto& shape : shapes_) {
                const LabelDraw& box = shape->boxes.at(k);
                if (shape->Fits(box, text)) continue;
                size_t lo = 0, hi = length;  // the longest start of the text that fits, by halving
                while (lo < hi) {
                    const size_t mid = (lo + hi + 1) / 2;
                    if (shape->Fits(box, std::string_view(text).substr(0, PrefixBytes(text, mid))))
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                if (!worst.shape || lo < worst.fitting) worst = {shape.get(), lo};
            }
            if (!worst.shape) return;
            Shape& shape = *worst.shape;
            const LabelDraw& box = shape.boxes.at(k);
            const std::optional<sdl::CachedLabel> shown = shape.LayOut(box, text);
            std::string message = "does not fit " + std::string(kind.where) + " at " +
                                  std::to_string(shape.shape.width) + " x " + std::to_string(shape.shape.height);
            if (shown && shown->cutLines) {
                const int fitLines = shown->lines, size = shown->pixelSize;
                LabelDraw all = box;  // the same text at the smallest size, the box unbounded below
                all.fontSize = box.minFontSize;
                Unbounded(all);
                const std::optional<sdl::CachedLabel> whole = shape.LayOut(all, text);
                message += ": even at its smallest size (" + std::to_string(size) + " px) it takes " +
                           std::to_string(whole ? whole->lines : 0) + " lines where " + std::to_string(fitLines) +
                           (fitLines == 1 ? " fits" : " fit");
            } else if (shown && (shown->cutWidth || shown->cutWord)) {
                message += ": a word is wider than the box even at its smallest size (" +
                           std::to_string(shown->pixelSize) + " px)";
            }
            const size_t over = length - worst.fitting;
            message += "; shorten it by about " + std::to_string(over) + (over == 1 ? " character" : " characters");
            // Of the text itself; a box that adds a number or brackets counts those too.
            if (own == text) message += " (of " + std::to_string(length) + ")";
            problems.push_back({file, at + "." + kind.field, message});
        };
        for (size_t k = 0; k < Kinds().size(); ++k) {
            if (Kinds()[k].perSection) {
                for (size_t j = 0; j < stage.section.size(); ++j)
                    checkOne(k, &stage.section[j], stageAt + ".section[" + std::to_string(j) + "]");
            } else {
                checkOne(k, nullptr, stageAt);
            }
        }
    }
    return problems;
}

}  // namespace velmora::check
