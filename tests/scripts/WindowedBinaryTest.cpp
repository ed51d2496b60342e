#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace velmora::testing {
namespace {

using testing_support::TempDir;

struct Rgb {
    int r, g, b;
};

// A PNG as 8-bit RGB(A) pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<Uint8> rgba;
    Rgb At(int x, int y) const {
        const Uint8* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

bool Load(const std::filesystem::path& file, Picture& out) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    out.w = s->w;
    out.h = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * s->w * 4], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

// A folder of tests/fixtures/window, or the game's own assets for "game".
std::filesystem::path Fixture(const char* name) {
    if (std::string_view(name) == "game") return VELMORA_ASSETS;
    return std::filesystem::path(VELMORA_FIXTURES) / "window" / name;
}

struct Launched {
    int exitCode = -1;
    std::string err;
};

// The built program in the window under SDL's dummy drivers (no display needed), started;
// verbose, since the tests read its info and debug lines.
pid_t StartWindowed(const std::vector<std::string>& args, const std::filesystem::path& errFile, bool verbose = true) {
    std::vector<std::string> all{VELMORA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    if (verbose) all.push_back("--verbose");
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The ctest entry that runs these under a virtual X server names its driver.
        const char* driver = std::getenv("VELMORA_TEST_VIDEODRIVER");
        setenv("SDL_VIDEODRIVER", driver ? driver : "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Rasters kept between runs go beside the test's own files, not into the user's cache.
        setenv("XDG_CACHE_HOME", (errFile.parent_path() / "cache").c_str(), 1);
        FILE* err = std::freopen(errFile.c_str(), "w", stderr);
        FILE* out = std::freopen("/dev/null", "w", stdout);
        if (!err || !out) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

Launched Finish(pid_t pid, const std::filesystem::path& errFile) {
    Launched r;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream e;
    e << std::ifstream(errFile).rdbuf();
    r.err = e.str();
    return r;
}

Launched RunWindowed(const std::vector<std::string>& args, const std::filesystem::path& errFile) {
    return Finish(StartWindowed(args, errFile), errFile);
}

// Within a few steps of the colour: any faithful drawing of a flat picture gets there.
bool Near(Rgb a, Rgb b, int tolerance = 10) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

const Rgb kBlack{0, 0, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0};
// The house palette, as drawn.
const Rgb kPaper{243, 234, 215}, kPaperShade{226, 211, 181}, kLeather{89, 59, 41}, kBrass{192, 138, 62},
    kRedMark{192, 57, 43}, kNight{47, 72, 88};

// A point of the game's screen (top-left origin, y down) and the colour a person would see there.
struct Spot {
    const char* what;
    float x, y;
    Rgb colour;
};

// Each check returns what is wrong with the picture, empty when nothing is.
using Check = std::function<std::string(const Picture&)>;

// The screen's spots in a window of the picture's size, letterboxed as the window draws it.
Check Spots(std::vector<Spot> spots, float screenW = 640, float screenH = 1136) {
    return [=](const Picture& p) {
        float scale = std::min(p.w / screenW, p.h / screenH);
        float ox = (p.w - screenW * scale) / 2, oy = (p.h - screenH * scale) / 2;
        std::string problems;
        for (const Spot& s : spots) {
            int x = static_cast<int>(ox + s.x * scale), y = static_cast<int>(oy + s.y * scale);
            Rgb c = p.At(x, y);
            if (!Near(c, s.colour))
                problems += std::string(s.what) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                            std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "; ";
        }
        return problems;
    };
}

// Window pixels (not screen points): the bars.
Check WindowSpots(std::vector<Spot> spots) {
    return [=](const Picture& p) {
        std::string problems;
        for (const Spot& s : spots) {
            Rgb c = p.At(static_cast<int>(s.x), static_cast<int>(s.y));
            if (!Near(c, s.colour)) problems += std::string(s.what) + " is not as expected; ";
        }
        return problems;
    };
}

// At least `least` colours among pixels sampled across the picture.
Check Colourful(size_t least) {
    return [least](const Picture& p) -> std::string {
        std::set<std::tuple<int, int, int>> colours;
        for (int y = 0; y < p.h; y += 7)
            for (int x = 0; x < p.w; x += 7) {
                Rgb c = p.At(x, y);
                colours.insert({c.r, c.g, c.b});
            }
        return colours.size() >= least ? "" : "only " + std::to_string(colours.size()) + " colours";
    };
}

std::string NotBlank(const Picture& p) { return Colourful(3)(p); }

// Text ink (pixels far from the backdrop's blue) in a rect of screen points at scale 1: some
// inside, none in a band of `margin` points around it.
Check InkInside(float left, float top, float right, float bottom, float margin) {
    return [=](const Picture& p) -> std::string {
        int inside = 0, outside = 0;
        for (int y = static_cast<int>(top - margin); y < bottom + margin; ++y)
            for (int x = static_cast<int>(left - margin); x < right + margin; ++x) {
                if (Near(p.At(x, y), kBlue, 40)) continue;
                bool in = x >= left && x < right && y >= top && y < bottom;
                ++(in ? inside : outside);
            }
        if (inside < 200) return "only " + std::to_string(inside) + " pixels of ink inside the label's rect";
        return outside == 0 ? "" : std::to_string(outside) + " pixels of ink outside the label's rect";
    };
}

// The puzzle screens on the built-in content: the game screen opened past its tutorial,
// three seconds in (the stamina shown). Long frames keep the drawing down: the game's
// timers only count game time.
std::vector<std::string> PlayArgs() { return {"--system-language", "en", "--seed", "1"}; }
const std::string kPlaying =
    "invoke Canvas/GamePanel Show\nclick Canvas/GamePanel/Tutorial/Card/OkBtn\nframes 3 1\n";
// The first section's answer point, from the level data.
std::string MarkTheAnswer() {
    std::ifstream levels(std::filesystem::path(VELMORA_ASSETS) / "Json" / "Stage" / "Stage1.json");
    const nlohmann::json first = nlohmann::json::parse(levels)["stage"][0]["section"][0];
    return "tapat Canvas/GamePanel/UI/GameImageMask/GameImage " + std::to_string(first["answer_x"].get<int>()) +
           " " + std::to_string(first["answer_y"].get<int>()) + "\n";
}
const std::string kMarkTheAnswer = MarkTheAnswer();
const std::string kMarkBeside = "tapat Canvas/GamePanel/UI/GameImageMask/GameImage 100 100\n";
const std::string kAnswer = "click Canvas/GamePanel/UI/AnswerBtn\nframes 1 1\n";
const Rgb kShade{226, 211, 181}, kLeatherDark{59, 38, 27}, kPointRed{192, 57, 43}, kSage{94, 125, 90};

// Twenty wrong answers take the 100 stamina of a new game.
std::string SpendAllStamina() {
    std::string script;
    for (int i = 0; i < 20; ++i)
        script += kMarkBeside + kAnswer + "click Canvas/NotPanel/CloseBtn\nclick Canvas/WrongPanel/AgainBtn\n" +
                  "click Canvas/QuestionPanel/bg/ShowTextBG/StartBtn\n";
    return script;
}

// At least `count` pixels near the colour in a rect of screen points at scale 1.
Check ColourIn(const char* what, float left, float top, float right, float bottom, Rgb colour, int count) {
    return [=](const Picture& p) -> std::string {
        int found = 0;
        for (int y = static_cast<int>(top); y < bottom; ++y)
            for (int x = static_cast<int>(left); x < right; ++x)
                if (Near(p.At(x, y), colour, 12)) ++found;
        return found >= count ? "" : std::string(what) + ": only " + std::to_string(found) + " pixels; ";
    };
}

// None of the colours at the screen point (a picture that should be clipped away there).
Check NotThere(const char* what, float x, float y, std::vector<Rgb> colours) {
    return [=](const Picture& p) -> std::string {
        Rgb c = p.At(static_cast<int>(x), static_cast<int>(y));
        for (const Rgb& other : colours)
            if (Near(c, other, 24)) return std::string(what) + " shows there; ";
        return "";
    };
}

// Points of the 640 x 1136 interface on a screen of another size, which the screen
// adaptation scales uniformly and centres (the window is the screen's size).
Check ScaledSpots(std::vector<Spot> spots, float screenW, float screenH) {
    return [=](const Picture& p) {
        float s = std::min(screenW / 640, screenH / 1136);
        std::vector<Spot> onScreen;
        for (Spot spot : spots) {
            spot.x = screenW / 2 + (spot.x - 320) * s;
            spot.y = screenH / 2 + (spot.y - 568) * s;
            onScreen.push_back(spot);
        }
        return Spots(onScreen, screenW, screenH)(p);
    };
}

const std::string kSettingsOpen = "click Canvas/GamePanel/UI/ConfigBtn\n";
// The same places on every screen size: the title bar, the illustration, the answer button.
const std::vector<Spot> kGameScreenSpots = {{"the title bar", 100, 40, kLeather},
                                            {"the rainy window in the illustration", 107, 366, kNight},
                                            {"the answer button", 200, 988, kPaper}};

struct ShotCase {
    const char* name;
    const char* fixture;            // a folder of tests/fixtures/window
    std::vector<std::string> args;  // beyond --script and --screenshot
    std::string script;
    int w, h;  // of the picture written
    Check check;
};

// Layouts of the flat fixture, in screen points (top-left origin): the backdrop is blue; Red
// spans x 120..320, y 318..418, Green x 290..390 on top of it; a half-white Veil x 70..170,
// y 618..718; Faded (canvas group alpha 0) and Off (inactive) are yellow at y 768..968.
const std::vector<ShotCase>& Cases() {
    static const std::vector<ShotCase> cases = {
        {"not blank", "flat", {}, "frames 1\n", 640, 1136, NotBlank},
        {"a picture fills its rect and nothing beyond",
         "flat",
         {},
         "frames 1\n",
         640,
         1136,
         Spots({{"Red's centre", 200, 368, kRed},
                {"Red's top-left corner", 123, 321, kRed},
                {"Red's bottom edge", 200, 415, kRed},
                {"left of Red", 116, 368, kBlue},
                {"above Red", 200, 314, kBlue},
                {"below Red", 200, 422, kBlue}})},
        {"later over earlier",
         "flat",
         {},
         "frames 1\n",
         640,
         1136,
         Spots({{"where Green covers Red", 305, 368, kGreen},
                {"Green alone", 370, 368, kGreen},
                {"right of Green", 394, 368, kBlue}})},
        {"a colour's alpha blends",
         "flat",
         {},
         "frames 1\n",
         640,
         1136,
         Spots({{"Veil over the backdrop", 120, 668, {128, 128, 255}}})},
        {"hidden and inactive nodes draw nothing",
         "flat",
         {},
         "frames 1\n",
         640,
         1136,
         Spots({{"Faded", 320, 868, kBlue}, {"Off", 520, 868, kBlue}})},
        // Masked: Window clips the red Big (600 x 600) to x 220..420, y 468..668; Caption's
        // rect is x 120..520, y 818..918.
        {"a masked picture is clipped to its mask",
         "masked",
         {},
         "frames 1\n",
         640,
         1136,
         Spots({{"inside the mask", 320, 568, kRed},
                {"the mask's top-left corner", 223, 471, kRed},
                {"left of the mask, over Big", 214, 568, kBlue},
                {"below the mask, over Big", 320, 674, kBlue}})},
        {"a label's ink stays inside its rect",
         "masked",
         {},
         "frames 1\n",
         640,
         1136,
         InkInside(120, 818, 520, 918, 16)},
        {"the game opens at its start picture",
         "game",
         {"--system-language", "en"},
         "frames 2\n",
         640,
         1136,
         Colourful(40)},
        {"the game screen: the red point on the chapter's illustration",
         "game",
         PlayArgs(),
         kPlaying + kMarkTheAnswer + "frames 1 0.6\n",
         640,
         1136,
         // The first answer point is (216, -200) on a picture centred on the screen, drawn at 0.925.
         Spots({{"the red point's ring", 520, 727, kPointRed}, {"the rainy window in the illustration", 107, 366, kNight}})},
        {"the zoomed picture stays inside its mask",
         "game",
         PlayArgs(),
         kPlaying + "key Plus\nkey Plus\nkey Plus\nkey Plus\n",
         640,
         1136,
         NotThere("the floor below the mask", 320, 914, {kLeather, kLeatherDark})},
        {"not right", "game", PlayArgs(), kPlaying + kMarkBeside + kAnswer, 640, 1136,
         Spots({{"the card", 320, 640, kPaper}, {"the advert area", 130, 868, kShade}})},
        {"the wrong-answer screen", "game", PlayArgs(),
         kPlaying + kMarkBeside + kAnswer + "click Canvas/NotPanel/CloseBtn\n", 640, 1136,
         Spots({{"the card below its buttons", 320, 830, kPaper}, {"the advert area", 100, 952, kShade}})},
        {"right", "game", PlayArgs(), kPlaying + kMarkTheAnswer + kAnswer, 640, 1136,
         Spots({{"the solved badge", 320, 382, kSage}, {"the card", 320, 640, kPaper}})},
        {"solved, with the answer picture", "game", PlayArgs(),
         kPlaying + kMarkTheAnswer + kAnswer + "click Canvas/RigthtPanel/CloseBtn\n", 640, 1136,
         ColourIn("the answer picture's ring", 80, 156, 560, 516, kPointRed, 400)},
        {"the hint", "game", PlayArgs(), kPlaying + "click Canvas/GamePanel/UI/HintBtn\n", 640, 1136,
         Spots({{"the card", 320, 700, kPaper}})},
        {"the question", "game", PlayArgs(), kPlaying + "click Canvas/GamePanel/UI/QuestionBtn\n", 640, 1136,
         Spots({{"the card", 320, 650, kPaper}})},
        {"the stamina prompt", "game", PlayArgs(),
         kPlaying + SpendAllStamina() + kMarkBeside + "click Canvas/GamePanel/UI/AnswerBtn\n",
         640, 1136, Spots({{"the card", 320, 640, kPaper}})},
        // The navigation screens on the built-in content, each as a player reaches it.
        {"the start menu after the start picture",
         "game",
         {"--system-language", "en"},
         "wait 2\n",
         640,
         1136,
         Spots({{"leather cover", 60, 560, {74, 48, 34}},
                {"the brass start button", 320, 620, {202, 151, 75}},
                {"a paper button", 200, 690, kPaper}})},
        {"the chapter list, open and locked slots",
         "game",
         {"--system-language", "en"},
         "wait 2\ninvoke Canvas/StartGame Hide\ninvoke Canvas/ChoiceLevel Show\nframes 2\n",
         640,
         1136,
         Spots({{"the title picture's emblem", 130, 190, kPaper},
                {"the lock of chapter 2", 536, 344, kBrass},
                {"the leather beside the list", 20, 600, {178, 140, 80}}})},
        {"the file chapter panel over the list",
         "game",
         {"--system-language", "en"},
         "wait 2\ninvoke Canvas/StartGame Hide\ninvoke Canvas/ChoiceLevel Show\nframes 2\n"
         "click \"Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/Stage1/ContinueBtn\"\nframes 2\n",
         640,
         1136,
         Spots({{"the card", 320, 280, kPaper},
                {"the close control", 540, 248, kRedMark},
                {"the list's leather, dimmed", 20, 600, {109, 87, 55}}})},
        {"the question list of chapter 1",
         "game",
         {"--system-language", "en"},
         "wait 2\ninvoke Canvas/StartGame Hide\ninvoke Canvas/ChoiceLevel Show\nframes 2\n"
         "click \"Canvas/ChoiceLevel/Stage Scroll View/Viewport/Content/Stage1/Section1\"\nframes 2\n",
         640,
         1136,
         Spots({{"the card", 100, 350, kPaper},
                {"the lock of question 2", 520, 496, kBrass},
                {"the list's scroll view hidden", 320, 1000, {62, 40, 28}}})},
        {"the chapter intro of a fresh start",
         "game",
         {"--system-language", "en"},
         "wait 2\nclick Canvas/StartGame/bg/StartBtn\nframes 2\n",
         640,
         1136,
         Spots({{"the case picture in the photograph", 250, 330, kNight}, {"leather", 320, 900, {65, 42, 29}}})},
        {"the diary slid in over play",
         "game",
         {"--system-language", "en"},
         "wait 2\nclick Canvas/StartGame/bg/StartBtn\nclick Canvas/StageStrart\nclick GameTitle/LogBtn\nwait 1\n",
         640,
         1136,
         Spots({{"the sheet", 320, 600, {234, 222, 198}},
                {"the game screen, dimmed", 10, 600, {56, 49, 44}},
                {"the title bar", 100, 40, kLeather}})},
        // Settings, offers and prompts over the game screen.
        {"the settings screen", "game", PlayArgs(), kPlaying + kSettingsOpen, 640, 1136,
         Spots({{"the page", 320, 850, kPaperShade}, {"the volume slider's knob", 435, 328, kBrass},
                {"the close control", 562, 144, kRedMark}})},
        {"the stamina offer", "game", PlayArgs(), kPlaying + "click Canvas/GamePanel/UI/TiliAddBtn\n", 640, 1136,
         Spots({{"the card", 320, 560, kPaper}, {"the watch button", 320, 790, kBrass}})},
        {"the brain-point offer", "game", PlayArgs(), kPlaying + "click Canvas/GamePanel/UI/NaoAddBtn\n", 640, 1136,
         Spots({{"the card", 320, 560, kPaper}, {"the close control", 490, 320, kRedMark}})},
        {"the rising label of a stamina top-up", "game", PlayArgs(),
         kPlaying + "click Canvas/GamePanel/UI/TiliAddBtn\nclick Canvas/Offers/TiWindow/Card/WatchBtn\nwait 5.2\nframes 2\n",
         640, 1136, ColourIn("the dark red +30", 300, 120, 372, 170, {60, 18, 19}, 30)},
        {"the review prompt", "game", PlayArgs(),
         kPlaying + kSettingsOpen + "click Canvas/ConfigPanel/bg/IsConfigBG/ReviewBtn\n", 640, 1136,
         Spots({{"the card", 320, 560, kPaper}, {"the review button", 190, 710, kBrass}})},
        {"the recommendation", "game", PlayArgs(),
         kPlaying + kSettingsOpen + "click Canvas/ConfigPanel/bg/IsConfigBG/MoreBtn\n", 640, 1136,
         [](const Picture& p) {
             return Spots({{"the leather band", 20, 1100, kLeather}})(p) +
                    ColourIn("the illustration's night window", 60, 250, 240, 500, kNight, 2000)(p);
         }},
        {"the no-network notice", "game", PlayArgs(), kPlaying + "invoke Canvas/NetAnchor/NetNotice Show\n", 640, 1136,
         Spots({{"the leather strip", 540, 948, kLeather}, {"the illustration above it", 107, 366, kNight}})},
        // The same game screen scaled to other screens, nothing cut off.
        {"the game screen at 480 x 800", "game", {"--system-language", "en", "--seed", "1", "--screen", "480x800"},
         kPlaying, 480, 800, ScaledSpots(kGameScreenSpots, 480, 800)},
        {"the game screen at 1080 x 1920", "game", {"--system-language", "en", "--seed", "1", "--screen", "1080x1920"},
         kPlaying, 1080, 1920, ScaledSpots(kGameScreenSpots, 1080, 1920)},
        {"the game screen at 1536 x 2048", "game", {"--system-language", "en", "--seed", "1", "--screen", "1536x2048"},
         kPlaying, 1536, 2048, ScaledSpots(kGameScreenSpots, 1536, 2048)},
        {"a wide window letterboxes the screen",
         "flat",
         {"--window", "1000x1000"},
         "frames 1\n",
         1000,
         1000,
         [](const Picture& p) {
             return WindowSpots({{"left bar", 10, 500, kBlack}, {"right bar", 990, 500, kBlack}})(p) +
                    Spots({{"Red's centre", 200, 368, kRed}, {"Green alone", 370, 368, kGreen}})(p);
         }},
    };
    return cases;
}

TEST(Screenshot, TheLastFrameOfAScriptAsAPersonWouldSeeIt) {
    for (const ShotCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        auto script = tmp.path() / "s.txt", shot = tmp.path() / "out.png";
        std::ofstream(script) << c.script;
        std::vector<std::string> args = {"--assets",     Fixture(c.fixture).string(),
                                         "--data-dir",   (tmp.path() / "data").string(),
                                         "--script",     script.string(),
                                         "--screenshot", shot.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Launched r = RunWindowed(args, tmp.path() / "err.txt");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Picture p;
        ASSERT_TRUE(Load(shot, p)) << IMG_GetError();
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
        EXPECT_EQ(c.check(p), "");
    }
}

TEST(Screenshot, TheScreenshotCommandWritesTheCurrentFrameAndAScriptWithoutFramesStillHasOne) {
    TempDir tmp;
    auto script = tmp.path() / "s.txt", shot = tmp.path() / "mid.png";
    std::ofstream(script) << "frames 2\nscreenshot " << shot.string() << "\nframes 1\n";
    Launched r = RunWindowed({"--assets", Fixture("flat").string(), "--data-dir", (tmp.path() / "data").string(),
                              "--script", script.string()},
                             tmp.path() / "err.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture p;
    ASSERT_TRUE(Load(shot, p)) << IMG_GetError();
    EXPECT_EQ(Spots({{"Red's centre", 200, 368, kRed}})(p), "");

    // A script that runs no frame still leaves the scene as it stands to be drawn.
    std::ofstream(script) << "prefs\n";
    auto last = tmp.path() / "last.png";
    r = RunWindowed({"--assets", Fixture("flat").string(), "--data-dir", (tmp.path() / "data").string(), "--script",
                     script.string(), "--screenshot", last.string()},
                    tmp.path() / "err.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(Load(last, p)) << IMG_GetError();
    EXPECT_EQ(Spots({{"Red's centre", 200, 368, kRed}})(p), "");
}

// Mean and least brightness (r + g + b) over a rect of screen points at scale 1.
struct Brightness {
    double mean = 0;
    int least = 3 * 255;
};
Brightness BrightnessIn(const Picture& p, int left, int top, int right, int bottom) {
    Brightness b;
    long sum = 0, n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            Rgb c = p.At(x, y);
            const int v = c.r + c.g + c.b;
            sum += v;
            ++n;
            b.least = std::min(b.least, v);
        }
    b.mean = n ? static_cast<double>(sum) / n : 0;
    return b;
}

// Start held is darker than at rest and back as it was once the finger leaves it; on the
// chapter list a locked chapter's slot is fainter than the open one beside it.
TEST(Screenshot, AHeldButtonIsDarkerAndADisabledOneFainter) {
    TempDir tmp;
    auto script = tmp.path() / "s.txt";
    auto shot = [&](const char* name) { return (tmp.path() / (std::string(name) + ".png")).string(); };
    // Start's face is x 180..460, y 564..652.
    std::ofstream(script) << "frames 100\nscreenshot " << shot("rest") << "\ntouch began 0 320 608\nframes 1\n"
                          << "screenshot " << shot("held") << "\ntouch moved 0 320 760\nframes 1\n"
                          << "screenshot " << shot("off") << "\ntouch ended 0 320 760\nframes 1\n"
                          << "invoke Canvas/ChoiceLevel Show\nframes 2\n";
    Launched r = RunWindowed({"--assets", Fixture("game").string(), "--data-dir", (tmp.path() / "data").string(),
                              "--system-language", "en", "--script", script.string(), "--screenshot", shot("list")},
                             tmp.path() / "err.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture rest, held, off, list;
    ASSERT_TRUE(Load(shot("rest"), rest) && Load(shot("held"), held) && Load(shot("off"), off) &&
                Load(shot("list"), list))
        << IMG_GetError();
    const auto face = [](const Picture& p) { return BrightnessIn(p, 190, 574, 450, 642).mean; };
    EXPECT_LT(face(held), face(rest) - 60) << "a held Start looks like a released one";
    EXPECT_NEAR(face(off), face(rest), 1) << "dragged off, Start still looks held";
    // Slot Stage.1 (open) at x 66..310, Stage.2 (locked) at x 330..574, both y 294..390;
    // their titles and names, left of the lock mark.
    const Brightness open = BrightnessIn(list, 72, 300, 240, 384), locked = BrightnessIn(list, 336, 300, 500, 384);
    EXPECT_GT(locked.least, open.least + 120) << "a locked slot's ink is as dark as an open one's";
}

// Each screen shape started twice on one cache folder: the first start makes and keeps the
// large rasters, the second draws from them at once. A landscape screen turns the
// interface a quarter, and its full-screen pictures crashed the software renderer.
TEST(WindowedShapes, EveryScreenShapeStartsTwiceOnOneCacheFolder) {
    const char* shapes[] = {"640x1136", "768x1024", "1136x640", "1920x1080"};
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        TempDir tmp;
        auto script = tmp.path() / "s.txt", cache = tmp.path() / "cache";
        // Long frames: the game reaches its start menu in few drawings.
        std::ofstream(script) << "frames 3 1\n";
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            auto shot = tmp.path() / ("start" + std::to_string(start) + ".png");
            Launched r = RunWindowed({"--assets", Fixture("game").string(), "--data-dir", (tmp.path() / "data").string(),
                                      "--cache-dir", cache.string(), "--system-language", "en", "--screen", shape,
                                      "--script", script.string(), "--screenshot", shot.string()},
                                     tmp.path() / "err.txt");
            ASSERT_EQ(r.exitCode, 0) << r.err;
            Picture p;
            ASSERT_TRUE(Load(shot, p)) << IMG_GetError();
            EXPECT_EQ(std::to_string(p.w) + "x" + std::to_string(p.h), shape);
            EXPECT_EQ(Colourful(40)(p), "");
        }
        EXPECT_FALSE(std::filesystem::is_empty(cache / "pictures")) << "nothing was kept for the second start";
    }
}

// A picture that could not be written is a failure, whether the device is full or the
// folder is missing; nothing claims success over an empty file.
TEST(Screenshot, APictureThatCannotBeWrittenFailsTheRun) {
    TempDir tmp;
    const struct {
        const char* what;
        std::string script;
        std::vector<std::string> args;
        const char* says;
    } rows[] = {
        {"--screenshot on a full device", "frames 1\n", {"--screenshot", "/dev/full"}, "--screenshot"},
        {"the screenshot command on a full device", "frames 1\nscreenshot /dev/full\nframes 1\n", {}, "line 2"},
        {"--screenshot into a missing folder", "frames 1\n", {"--screenshot", (tmp.path() / "no" / "x.png").string()},
         "--screenshot"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto script = tmp.path() / "s.txt";
        std::ofstream(script) << row.script;
        std::vector<std::string> args = {"--assets", Fixture("flat").string(), "--data-dir",
                                         (tmp.path() / "data").string(), "--script", script.string()};
        args.insert(args.end(), row.args.begin(), row.args.end());
        Launched r = RunWindowed(args, tmp.path() / "err.txt");
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    }
}

// A start with the cache folder of an earlier one draws its first frame from what the
// folder keeps (the start picture's raster, the title's label, the font's name) before the
// picture and font libraries load, and it is the same picture as one drawn with them.
// The game's assets without the first frame it ships, so the cold start is drawn with them.
TEST(WindowedGame, AWarmFirstFrameNeedsNoPictureOrFontLibraryAndLooksTheSame) {
    TempDir shared;
    const auto assets = shared.path() / "assets";
    std::filesystem::copy(Fixture("game"), assets, std::filesystem::copy_options::recursive);
    ASSERT_GT(std::filesystem::remove_all(assets / "FirstFrame"), 0u);
    for (const char* language : {"en", "zh-Hans", "ja", "ru"}) {
        SCOPED_TRACE(language);
        TempDir tmp;
        auto script = tmp.path() / "s.txt";
        std::ofstream(script) << "frames 1\n";
        auto run = [&](const char* shot) {
            return RunWindowed({"--assets", assets.string(), "--data-dir", (tmp.path() / "data").string(), "--cache-dir",
                                (tmp.path() / "cache").string(), "--system-language", language, "--script",
                                script.string(), "--screenshot", (tmp.path() / shot).string()},
                               tmp.path() / "err.txt");
        };
        Launched cold = run("cold.png");
        ASSERT_EQ(cold.exitCode, 0) << cold.err;
        EXPECT_NE(cold.err.find("libraries loaded for the first frame: SDL_image, SDL_ttf"), std::string::npos)
            << cold.err;
        Launched warm = run("warm.png");
        ASSERT_EQ(warm.exitCode, 0) << warm.err;
        EXPECT_NE(warm.err.find("libraries loaded for the first frame: none"), std::string::npos) << warm.err;
        Picture a, b;
        ASSERT_TRUE(Load(tmp.path() / "cold.png", a));
        ASSERT_TRUE(Load(tmp.path() / "warm.png", b));
        ASSERT_EQ(a.w, b.w);
        ASSERT_EQ(a.h, b.h);
        size_t differ = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) differ += a.rgba[i] != b.rgba[i];
        EXPECT_EQ(differ, 0u);
    }
}

// The player's game, left (SIGTERM) once its first frame has been compared with the kept one
// and `stay` later, or once `done` holds (looked at every 10 ms, for at most 5 s) and `stay`
// later.
Launched PlayUntilTheFrameIsChecked(const std::vector<std::string>& args, const std::filesystem::path& err,
                                    std::chrono::milliseconds stay = {}, const std::function<bool()>& done = {}) {
    // Not the last run's lines: read before this one has started, they would end it at once.
    std::filesystem::remove(err);
    pid_t pid = StartWindowed(args, err);
    for (int i = 0; i < 500; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::stringstream e;
        e << std::ifstream(err).rdbuf();
        if (done ? done() : e.str().find("kept first frame: ") != std::string::npos) break;
    }
    std::this_thread::sleep_for(stay);
    if (pid > 0) kill(pid, SIGTERM);
    return Finish(pid, err);
}

// A start with the cache folder of an earlier one of the same shape shows the first frame
// that one drew as soon as the window is open, before the game has started, and it is the
// picture the game then draws. A kept frame that is damaged, cut short, enormous or another's,
// or one of another window size, language or assets, is not shown, and the game runs on.
TEST(WindowedGame, AWarmStartShowsTheKeptFirstFrameBeforeTheGameStarts) {
    TempDir tmp;
    const auto cache = tmp.path() / "cache", frames = cache / "frames", other = tmp.path() / "other";
    std::filesystem::copy(Fixture("game"), other, std::filesystem::copy_options::recursive);
    auto entries = [&] {
        std::set<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(frames, ec)) found.insert(e.path());
        return found;
    };
    auto run = [&](const std::filesystem::path& assets, const char* language, const char* window,
                   std::chrono::milliseconds stay = {}) {
        std::filesystem::remove(tmp.path() / "kept.png");
        setenv("VELMORA_KEPT_FRAME_PNG", (tmp.path() / "kept.png").c_str(), 1);
        setenv("VELMORA_FIRST_FRAME_PNG", (tmp.path() / "first.png").c_str(), 1);
        Launched r = PlayUntilTheFrameIsChecked({"--assets", assets.string(), "--data-dir",
                                                 (tmp.path() / "data").string(), "--cache-dir", cache.string(),
                                                 "--system-language", language, "--window", window},
                                                tmp.path() / "err.txt", stay);
        unsetenv("VELMORA_KEPT_FRAME_PNG");
        unsetenv("VELMORA_FIRST_FRAME_PNG");
        return r;
    };
    // The first start draws from the shipped stand-ins; the next, from what the first kept
    // (left up until the sharp start picture is kept), keeps its own first frame anew.
    Launched prime = run(Fixture("game"), "en", "320x568", std::chrono::milliseconds(2000));
    ASSERT_EQ(prime.exitCode, 0) << prime.err;
    prime = run(Fixture("game"), "en", "320x568");
    ASSERT_EQ(prime.exitCode, 0) << prime.err;
    EXPECT_NE(prime.err.find("kept first frame: not the game's, kept anew"), std::string::npos) << prime.err;
    ASSERT_EQ(entries().size(), 1u) << prime.err;
    const std::filesystem::path english = *entries().begin();
    std::filesystem::path japanese;
    const struct {
        const char* what;
        std::filesystem::path assets;
        const char* language;
        const char* window;
        std::function<void()> spoil;
        bool shown;
    } rows[] = {
        {"the same shape", Fixture("game"), "en", "320x568", [] {}, true},
        {"another window size", Fixture("game"), "en", "300x568", [] {}, false},
        {"another language", Fixture("game"), "ja", "320x568", [] {}, false},
        {"other assets", other, "en", "320x568", [] {}, false},
        {"the same again", Fixture("game"), "en", "320x568", [] {}, true},
        {"another's in its place", Fixture("game"), "en", "320x568",
         [&] {
             for (const auto& e : entries())
                 if (e != english && std::filesystem::file_size(e) == std::filesystem::file_size(english))
                     japanese = e;
             ASSERT_FALSE(japanese.empty());
             std::filesystem::copy_file(japanese, english, std::filesystem::copy_options::overwrite_existing);
         },
         false},
        {"damaged", Fixture("game"), "en", "320x568",
         [&] {
             std::fstream f(english, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(english) / 2));
             f.write("\x5a\xa5", 2);
         },
         false},
        {"cut short", Fixture("game"), "en", "320x568",
         [&] { std::filesystem::resize_file(english, std::filesystem::file_size(english) - 100); }, false},
        {"enormous", Fixture("game"), "en", "320x568", [&] { std::filesystem::resize_file(english, 4ull << 30); },
         false},
        {"kept anew", Fixture("game"), "en", "320x568", [] {}, true},
    };
    // Which file the kept frame is: one written anew (renamed into place) is another.
    auto inode = [&] {
        struct stat st {};
        return ::stat(english.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        row.spoil();
        const auto before = inode();
        Launched r = run(row.assets, row.language, row.window);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const size_t shown = r.err.find("kept first frame presented"), started = r.err.find("scale ");
        ASSERT_NE(started, std::string::npos) << r.err;
        EXPECT_EQ(shown != std::string::npos, row.shown) << r.err;
        Picture first;
        ASSERT_TRUE(Load(tmp.path() / "first.png", first));
        if (!row.shown) {
            EXPECT_FALSE(std::filesystem::exists(tmp.path() / "kept.png"));
            continue;
        }
        EXPECT_LT(shown, started) << r.err;
        // The game drew the frame that was shown: it is left as it is, not written again.
        EXPECT_NE(r.err.find("kept first frame: the game's own"), std::string::npos) << r.err;
        EXPECT_EQ(inode(), before);
        Picture kept;
        ASSERT_TRUE(Load(tmp.path() / "kept.png", kept));
        ASSERT_EQ(kept.w, first.w);
        ASSERT_EQ(kept.h, first.h);
        EXPECT_TRUE(kept.rgba == first.rgba);
        // Probes: the picture is there, not a blank frame.
        EXPECT_EQ(NotBlank(kept), "");
    }
}

// A warm start, which writes nothing in the cache folder, prunes it aside all the same: in each
// kept folder the oldest entries until it is under its limit, and the day-old temporaries of
// writers that died. What is not the store's own stays: other names, a folder or a link of an
// entry's name, and what the link points to.
TEST(WindowedGame, AWarmStartPrunesTheCacheFolder) {
    namespace fs = std::filesystem;
    TempDir tmp;
    const auto cache = tmp.path() / "cache", frames = cache / "frames", labels = cache / "labels",
               pictures = cache / "pictures";
    const std::vector<std::string> args = {"--data-dir", (tmp.path() / "data").string(), "--cache-dir",
                                           cache.string(), "--window", "320x568"};
    auto names = [](const fs::path& folder) {
        std::set<fs::path> found;
        for (const auto& e : fs::directory_iterator(folder)) found.insert(e.path());
        return found;
    };
    // The second start keeps its own first frame in place of the first's (see above); a third
    // finds everything it draws kept.
    ASSERT_EQ(PlayUntilTheFrameIsChecked(args, tmp.path() / "err.txt", std::chrono::milliseconds(2000)).exitCode, 0);
    ASSERT_EQ(PlayUntilTheFrameIsChecked(args, tmp.path() / "err.txt").exitCode, 0);
    const std::set<fs::path> kept[] = {names(frames), names(labels), names(pictures)};
    ASSERT_EQ(kept[0].size(), 1u);
    ASSERT_FALSE(kept[1].empty());
    const auto now = fs::file_time_type::clock::now();
    auto plant = [&](const fs::path& file, uintmax_t bytes, std::chrono::hours age) {
        std::ofstream(file) << "x";
        fs::resize_file(file, bytes);  // sparse: no disk taken
        fs::last_write_time(file, now - age);
        return file;
    };
    using std::chrono::hours;
    const std::vector<fs::path> gone = {
        plant(frames / "00000000000000a1.raster", 40ull << 20, hours(48)),
        plant(frames / "00000000000000a3.raster.tmp.99999.0", 1ull << 30, hours(24)),
        plant(labels / "00000000000000b1.raster", 3ull << 20, hours(48)),
        plant(labels / "00000000000000b3.raster.tmp.99999.0", 1ull << 20, hours(24)),
        plant(pictures / "00000000000000c3.raster.tmp.99999.0", 1ull << 30, hours(24)),
    };
    fs::create_directory(frames / "00000000000000d2.raster");
    fs::create_symlink(plant(tmp.path() / "theirs.raster", 100ull << 20, hours(72)), frames / "00000000000000d3.raster");
    const std::vector<fs::path> stay = {
        plant(frames / "00000000000000a2.raster", 40ull << 20, hours(24)),
        plant(labels / "00000000000000b2.raster", 2ull << 20, hours(24)),
        plant(frames / "00000000000000A0.raster", 100ull << 20, hours(72)),
        plant(frames / "notes.txt", 100ull << 20, hours(72)),
        plant(frames / "00000000000000a4.raster.tmp.99999.0", 1ull << 20, hours(0)),
        frames / "00000000000000d2.raster",
        frames / "00000000000000d3.raster",
        tmp.path() / "theirs.raster",
    };
    auto pruned = [&] { return std::none_of(gone.begin(), gone.end(), [](const fs::path& f) { return fs::exists(f); }); };
    Launched warm = PlayUntilTheFrameIsChecked(args, tmp.path() / "err.txt", {}, pruned);
    ASSERT_EQ(warm.exitCode, 0) << warm.err;
    for (const auto& f : gone) EXPECT_FALSE(fs::exists(f)) << f;
    for (const auto& f : stay) EXPECT_TRUE(fs::exists(fs::symlink_status(f))) << f;
    EXPECT_EQ(fs::file_size(tmp.path() / "theirs.raster"), 100ull << 20);
    for (const auto& folder : kept)
        for (const auto& f : folder) EXPECT_TRUE(fs::exists(f)) << "the game's own " << f;
}

// How far two pictures of one size are apart: the mean of every channel's difference over
// the rows [top, bottom), and how many pixels light enough for the title's paper-coloured text
// each has there.
struct Apart {
    double mean = 0;
    size_t lightA = 0, lightB = 0;
};
Apart Compare(const Picture& a, const Picture& b, int top, int bottom) {
    Apart r;
    double sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.w; ++x) {
            Rgb p = a.At(x, y), q = b.At(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            r.lightA += p.r + p.g + p.b > 3 * 160;
            r.lightB += q.r + q.g + q.b > 3 * 160;
        }
    r.mean = sum / (3.0 * a.w * (bottom - top));
    return r;
}

// A first start (nothing kept, the cache folder unusable) draws its first frame from the
// start picture's stand-in and the title shipped in the assets, before SDL_image, SDL_ttf
// and fontconfig load, and that frame is the picture drawn with them, within the blur of
// a stand-in: at most 6 steps a channel on average over the screen, the title's lit pixels
// within a tenth of the sharp title's. A damaged or missing shipped raster is drawn without,
// as before: the libraries load for the first frame and the game runs on.
TEST(WindowedGame, AFirstStartDrawsItsFirstFrameFromShippedRastersBeforeTheLibraries) {
    TempDir tmp;
    auto damaged = tmp.path() / "damaged", missing = tmp.path() / "missing";
    for (const auto& copy : {damaged, missing})
        std::filesystem::copy(Fixture("game"), copy, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(missing / "FirstFrame");
    for (const auto& e : std::filesystem::directory_iterator(damaged / "FirstFrame")) {
        std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(e.file_size() / 2));
        f.write("\x5a\xa5", 2);
    }
    const struct {
        const char* what;
        std::filesystem::path assets;
        const char* language;
        const char* window;
        const char* loaded;
    } rows[] = {
        {"shipped, Chinese", Fixture("game"), "zh-Hans", "640x1136", "none"},
        {"shipped, English", Fixture("game"), "en", "640x1136", "none"},
        {"shipped, Japanese", Fixture("game"), "ja", "640x1136", "none"},
        {"shipped, Russian", Fixture("game"), "ru", "640x1136", "none"},
        {"shipped, scaled down", Fixture("game"), "en", "378x672", "none"},
        {"shipped, scaled down, Chinese", Fixture("game"), "zh-Hans", "378x672", "none"},
        {"damaged", damaged, "en", "640x1136", "SDL_image, SDL_ttf, fontconfig"},
        {"missing", missing, "ja", "640x1136", "SDL_image, SDL_ttf, fontconfig"},
    };
    auto script = tmp.path() / "s.txt", unusable = tmp.path() / "not-a-folder";
    std::ofstream(script) << "frames 1\n";
    std::ofstream(unusable) << "a file where the cache folder would be\n";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto first = tmp.path() / "first.png", settled = tmp.path() / "settled.png";
        std::filesystem::remove(first);
        setenv("VELMORA_FIRST_FRAME_PNG", first.c_str(), 1);
        Launched r = RunWindowed({"--assets", row.assets.string(), "--data-dir", (tmp.path() / row.what).string(),
                                  "--cache-dir", unusable.string(), "--system-language", row.language, "--window",
                                  row.window, "--script", script.string(), "--screenshot", settled.string()},
                                 tmp.path() / "err.txt");
        unsetenv("VELMORA_FIRST_FRAME_PNG");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("libraries loaded for the first frame: ") + row.loaded + "\n"),
                  std::string::npos)
            << r.err;
        Picture a, b;
        ASSERT_TRUE(Load(first, a)) << r.err;
        ASSERT_TRUE(Load(settled, b));
        ASSERT_EQ(a.w, b.w);
        ASSERT_EQ(a.h, b.h);
        Apart whole = Compare(a, b, 0, a.h);
        // The title's band of the screen: y 380 of the centred layout, 120 high.
        const float scale = static_cast<float>(a.h) / 1136;
        Apart title = Compare(a, b, static_cast<int>(a.h / 2.f - (380 + 60) * scale),
                              static_cast<int>(a.h / 2.f - (380 - 60) * scale));
        EXPECT_LE(whole.mean, 6.0);
        ASSERT_GT(title.lightB, 100u) << "no title in the settled frame";
        EXPECT_NEAR(static_cast<double>(title.lightA), static_cast<double>(title.lightB), title.lightB / 10.0)
            << "the title's band differs by " << title.mean << " a channel";
    }
}

// A script that has finished leaves at once: a script of one frame never opens the sound
// device, a longer one leaves it open for the exit instead of waiting for its thread to
// close it, and a raster still being made (nothing kept yet) is not waited for either.
TEST(WindowedGame, AFinishedScriptsExitWaitsForNoSoundDevice) {
    const struct {
        const char* script;
        bool opened;
    } rows[] = {{"frames 1\n", false}, {"frames 3\n", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.script);
        TempDir tmp;
        auto script = tmp.path() / "s.txt";
        std::ofstream(script) << row.script;
        Launched r = RunWindowed({"--data-dir", (tmp.path() / "data").string(), "--cache-dir",
                                  (tmp.path() / "cache").string(), "--script", script.string()},
                                 tmp.path() / "err.txt");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("opening the sound device") != std::string::npos, row.opened) << r.err;
        EXPECT_EQ(r.err.find("the sound device is left open for the exit") != std::string::npos, row.opened)
            << r.err;
    }
}

// A player's terminal shows warnings and errors only; --verbose adds the info and debug
// lines that tests and scripts read.
TEST(WindowedGame, APlayerSeesWarningsAndErrorsOnlyUnlessVerbose) {
    for (bool verbose : {true, false}) {
        SCOPED_TRACE(verbose ? "verbose" : "a player");
        TempDir tmp;
        const auto data = tmp.path() / "data", err = tmp.path() / "err.txt";
        std::filesystem::create_directories(data);
        // A value the store does not read: a warning at the start.
        std::ofstream(data / "prefs.json") << R"({"odd": [1]})";
        pid_t pid = StartWindowed({"--assets", Fixture("flat").string(), "--data-dir", data.string()}, err, verbose);
        ASSERT_GT(pid, 0);
        // Until the first frame has been up a while (the verbose run says when it came).
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        kill(pid, SIGTERM);
        Launched r = Finish(pid, err);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("[warning] prefs: key \"odd\""), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("[info] first frame presented") != std::string::npos, verbose) << r.err;
        EXPECT_EQ(r.err.find("[debug]") != std::string::npos, verbose) << r.err;
    }
}

struct Leaving {
    const char* name;
    std::vector<std::string> args;
    std::string before;  // the window's state in the store at the start ("" none)
    int signal;
    std::string after;
};

// The player's game, left by a signal once its first frame is up: the store keeps the
// window's state, as the window was opened from the command line or from memory, and the
// exit waits for no sound device to close (it opened with the first frame).
TEST(WindowedGame, ASignalSavesTheWindowsStateOnTheWayOut) {
    const Leaving cases[] = {
        {"SIGTERM, size from the command line", {"--window", "300x500"}, "", SIGTERM, "300x500"},
        {"SIGINT, remembered fullscreen", {}, "320x600 fullscreen", SIGINT, "320x600 fullscreen"},
        {"remembered, then --window", {"--window", "280x500"}, "320x600", SIGTERM, "280x500"},
    };
    for (const Leaving& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        auto data = tmp.path() / "data", err = tmp.path() / "err.txt";
        std::filesystem::create_directories(data);
        if (!c.before.empty()) std::ofstream(data / "prefs.json") << nlohmann::json{{"velmora.window", c.before}};
        std::vector<std::string> args = {"--assets", Fixture("flat").string(), "--data-dir", data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        pid_t pid = StartWindowed(args, err);
        ASSERT_GT(pid, 0);
        bool up = false;
        for (int i = 0; i < 500 && !up; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::stringstream e;
            e << std::ifstream(err).rdbuf();
            up = e.str().find("first frame presented") != std::string::npos;
        }
        kill(pid, c.signal);
        Launched r = Finish(pid, err);
        ASSERT_TRUE(up) << r.err;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::ifstream in(data / "prefs.json");
        auto stored = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(stored.is_object()) << r.err;
        EXPECT_EQ(stored.value("velmora.window", ""), c.after);
        EXPECT_NE(r.err.find("the sound device is left open for the exit"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// Waits at most `seconds` for the program; one that is still running then is killed
// and reads as exit code -2, so a hang fails the test instead of stalling the run.
Launched FinishWithin(pid_t pid, const std::filesystem::path& errFile, int seconds) {
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < seconds * 100 && (done = waitpid(pid, &status, WNOHANG)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    Launched r;
    r.exitCode = done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::stringstream e;
    e << std::ifstream(errFile).rdbuf();
    r.err = e.str();
    return r;
}

// Named pipes planted where the game keeps its own files: nothing waits for their other end.
// The script reaches a mission begun, which is reported to the analytics file.
TEST(WindowedGame, PlantedNamedPipesInItsFoldersNeitherHangNorStopTheGame) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        std::function<std::vector<fs::path>(const fs::path& data, const fs::path& cache)> where;
    } cases[] = {
        {"the raster entries",
         [](const fs::path&, const fs::path& cache) {
             std::vector<fs::path> entries;
             for (const auto& e : fs::directory_iterator(cache / "pictures")) entries.push_back(e.path());
             return entries;
         }},
        {"the font memo", [](const fs::path&, const fs::path& cache) { return std::vector{cache / "font-zh_cn"}; }},
        {"the analytics file",
         [](const fs::path& data, const fs::path&) { return std::vector{data / "analytics.jsonl"}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        auto data = tmp.path() / "data", cache = tmp.path() / "cache", err = tmp.path() / "err.txt";
        auto script = tmp.path() / "script.txt";
        std::ofstream(script) << "frames 2\ninvoke Canvas/SolvePanel Show\nclick Canvas/SolvePanel/NextBtn\nframes 2\n";
        std::vector<std::string> args = {"--data-dir", data.string(), "--cache-dir", cache.string(),
                                         "--script",   script.string()};
        // A first run leaves the cache as a later start finds it; its screenshot waits for the
        // rasters made aside, which are kept before they are drawn.
        std::vector<std::string> first = args;
        first.insert(first.end(), {"--screenshot", (tmp.path() / "first.png").string()});
        ASSERT_EQ(FinishWithin(StartWindowed(first, err), err, 60).exitCode, 0);
        fs::remove(data / "analytics.jsonl");
        std::vector<fs::path> planted = c.where(data, cache);
        ASSERT_FALSE(planted.empty());
        for (const auto& p : planted) {
            fs::remove(p);
            ASSERT_EQ(mkfifo(p.c_str(), 0600), 0) << p;
        }
        Launched r = FinishWithin(StartWindowed(args, err), err, 20);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
}

// The resident memory of a running process in MB, 0 when it cannot be told.
long ResidentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    return 0;
}

// The player's game on a store it cannot use: the window reads its remembered state as the
// store does, so it opens at its default size at once. A launch that shows no first frame
// within 10 s hangs; one past 1 GB of memory before it is reading without end, and is
// stopped there. The state the game saves on the way out says what the window was.
TEST(WindowedGame, AStoreItCannotUseOpensTheWindowAtItsDefaultSizeAtOnce) {
    namespace fs = std::filesystem;
    // Up to its first frame, then left by SIGTERM: exit code -3 when no frame came, -4
    // when the memory ran away.
    auto launch = [](const fs::path& data, const fs::path& err) {
        pid_t pid = StartWindowed({"--assets", Fixture("flat").string(), "--data-dir", data.string()}, err);
        bool up = false, runaway = false;
        for (int i = 0; i < 1000 && !up && !runaway; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::stringstream e;
            e << std::ifstream(err).rdbuf();
            up = e.str().find("first frame presented") != std::string::npos;
            runaway = ResidentMegabytes(pid) > 1024;
        }
        kill(pid, runaway ? SIGKILL : SIGTERM);
        Launched r = FinishWithin(pid, err, 10);
        if (!up) r.exitCode = runaway ? -4 : -3;
        return r;
    };
    auto windowState = [](const fs::path& data) {
        auto stored = nlohmann::json::parse(std::ifstream(data / "prefs.json"), nullptr, false);
        return stored.is_object() ? stored.value("velmora.window", "") : "";
    };
    TempDir fresh;
    Launched first = launch(fresh.path() / "data", fresh.path() / "err.txt");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string defaultState = windowState(fresh.path() / "data");
    ASSERT_FALSE(defaultState.empty());
    ASSERT_NE(defaultState, "300x500");

    const struct {
        const char* what;
        std::function<void(const fs::path& store)> plant;
        bool saved;  // the store is the game's own again after the run
    } cases[] = {
        {"a named pipe", [](const fs::path& store) { ASSERT_EQ(mkfifo(store.c_str(), 0600), 0); }, false},
        {"a link to /dev/zero", [](const fs::path& store) { fs::create_symlink("/dev/zero", store); }, false},
        {"a 48 MB store with a remembered size",
         [](const fs::path& store) {
             std::ofstream(store) << R"({"velmora.window": "300x500", "padding": ")" << std::string(48 << 20, 'x')
                                  << "\"}";
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        const fs::path data = tmp.path() / "data";
        fs::create_directories(data);
        c.plant(data / "prefs.json");
        Launched r = launch(data, tmp.path() / "err.txt");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (c.saved) {
            EXPECT_EQ(windowState(data), defaultState) << r.err;
        }
    }
}

}  // namespace
}  // namespace velmora::testing
