/*
 * Feeds hand-built SDL events to SdlInput and checks the touches, scrolls, keys and hover position
 * that come out of it. Events go in through Letterboxed::Send, usually several before the first
 * frame; Frames then steps the engine's input and collects what each frame shows, and PinchOf
 * reduces two-finger frames to a centre and a distance. Mouse positions are window coordinates
 * with y down, the expected ones are points of a 640 x 1136 screen with y up. The time passed
 * along matters to the wheel, whose pinch ends by a deadline and not by an event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "frontend/sdl/platform/SdlInput.h"

namespace {

using engine::Key;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using velmora::sdl::SdlInput;
using velmora::sdl::ViewTransform;

// `which` tells a real mouse (0 here) from SDL_TOUCH_MOUSEID, the id SDL gives to mouse events it
// makes from touches.
SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event Wheel(float notches, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The cast below drops fractions, so half a notch has preciseY 0.5 but y 0: only a reader of
    // preciseY sees it.
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.direction = direction;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

// Finger positions are fractions of the window, 0 to 1, not pixels like the mouse's: 0.25 down a
// window 1000 high is 250.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// What the engine's frames see, frame by frame, leaving out those in which every finger
// stays still, until the input is idle or `most` frames have run.
std::vector<std::vector<Touch>> Frames(engine::Input& input, int most = 10) {
    std::vector<std::vector<Touch>> frames;
    // Skipped frames count towards `most` too, so the loop ends even if a finger that stays down
    // keeps the input from becoming idle.
    for (int i = 0; i < most && !input.idle(); ++i) {
        input.BeginFrame();
        const auto& touches = input.touches();
        // True for a frame without touches as well, so empty frames are left out like still ones.
        if (std::all_of(touches.begin(), touches.end(),
                        [](const Touch& t) { return t.phase == TouchPhase::Stationary; }))
            continue;
        // Stores a copy: `touches` refers to the input's own list, which the next BeginFrame may
        // change.
        frames.push_back(touches);
    }
    return frames;
}

// A 640 x 1136 screen in a 1000 x 1000 window: bars left and right of the screen.
struct Letterboxed {
    engine::Input engineInput;
    // Built from engineInput, so it has to be declared after it.
    SdlInput input{engineInput};
    ViewTransform view{{640, 1136}, {1000, 1000}};
    Letterboxed(Vec2 pixelsPerPoint = {1, 1}) {
        // Only the output grows with the density; events stay in window coordinates. At {2, 2} the
        // output is 2000 x 2000, and a click at 500 has to be taken as output pixel 1000 to land
        // in the centre.
        ViewTransform scaled({640, 1136}, {1000 * pixelsPerPoint.x, 1000 * pixelsPerPoint.y});
        input.SetView(scaled, pixelsPerPoint);
    }
    void Send(const SDL_Event& e, double now = 0) { input.Handle(e, now); }
};

TEST(SdlInput, ClicksLandWhereTheScreenIsDrawnAndTheBarsTakeNothing) {
    // The height decides the scale: 1000 / 1136 is about 0.88, so the screen is 563.4 wide and
    // each bar 218.3.
    const float scale = 1000.f / 1136, barWidth = (1000 - 640 * scale) / 2;
    const struct {
        const char* name;
        Vec2 pixelsPerPoint;
        Vec2 window;  // where the click is, in window coordinates
        bool lands;
        Vec2 screen;  // engine screen: bottom-left origin
    } cases[] = {
        {"window centre", {1, 1}, {500, 500}, true, {320, 568}},
        {"window centre on a high-DPI screen", {2, 2}, {500, 500}, true, {320, 568}},
        {"top-left of the screen", {1, 1}, {barWidth + 1, 1}, true, {1 / scale, 1136 - 1 / scale}},
        {"left bar", {1, 1}, {barWidth / 2, 500}, false, {}},
        {"right bar", {1, 1}, {1000 - barWidth / 2, 500}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Letterboxed f(c.pixelsPerPoint);
        // SDL's mouse positions are whole numbers. Cutting the fraction moves a click by less than
        // one window pixel, or 1.136 points, which the tolerance of 1.5 below allows for.
        int x = static_cast<int>(c.window.x), y = static_cast<int>(c.window.y);
        f.Send(Button(SDL_MOUSEBUTTONDOWN, x, y));
        f.Send(Button(SDL_MOUSEBUTTONUP, x, y));
        auto frames = Frames(f.engineInput);
        if (!c.lands) {
            EXPECT_TRUE(frames.empty());
            continue;
        }
        // Press and release both arrived before the first frame, yet each must get a frame of its
        // own, or a quick click would be lost.
        ASSERT_EQ(frames.size(), 2u);
        ASSERT_EQ(frames[0].size(), 1u);
        EXPECT_EQ(frames[0][0].fingerId, SdlInput::kMouseFinger);
        EXPECT_EQ(frames[0][0].phase, TouchPhase::Began);
        EXPECT_NEAR(frames[0][0].position.x, c.screen.x, 1.5f);
        EXPECT_NEAR(frames[0][0].position.y, c.screen.y, 1.5f);
        ASSERT_EQ(frames[1].size(), 1u);
        EXPECT_EQ(frames[1][0].phase, TouchPhase::Ended);
    }
}

TEST(SdlInput, ADragIntoTheBarsStaysAtTheScreensEdgeAndHoverDoesNothing) {
    Letterboxed f;
    f.Send(Motion(500, 500));  // hovering
    EXPECT_TRUE(f.engineInput.idle());
    f.Send(Button(SDL_MOUSEBUTTONDOWN, 500, 500));
    // Left of the screen, whose edge is at 218.3: unclamped, this would be about 246 points below
    // zero.
    f.Send(Motion(2, 500));
    f.Send(Button(SDL_MOUSEBUTTONUP, 2, 500));
    f.Send(Motion(600, 600));  // hovering again
    auto frames = Frames(f.engineInput);
    // Began, Moved and Ended; neither hover adds a frame.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1][0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(frames[1][0].position.x, 0);
    EXPECT_NEAR(frames[1][0].position.y, 568, 1);
    EXPECT_EQ(frames[2][0].phase, TouchPhase::Ended);
    EXPECT_TRUE(f.engineInput.idle());
}

// The mouse hovers where the screen is drawn; in the bars, and after a finger has touched,
// nothing is under it. Mouse events SDL makes from touches move nothing.
TEST(SdlInput, TheMouseHoversOverTheScreenAndATouchHoversNothing) {
    Letterboxed f;
    EXPECT_FALSE(f.input.pointer());
    f.Send(Motion(500, 500));
    ASSERT_TRUE(f.input.pointer());
    EXPECT_NEAR(f.input.pointer()->x, 320, 1);
    EXPECT_NEAR(f.input.pointer()->y, 568, 1);
    f.Send(Motion(5, 500));
    EXPECT_FALSE(f.input.pointer()) << "in the bars";
    // Back over the screen first, so that the next event has a position it could wrongly change:
    // taken as the mouse, (600, 700) would give an x of about 434.
    f.Send(Motion(500, 500));
    f.Send(Motion(600, 700, SDL_TOUCH_MOUSEID));
    ASSERT_TRUE(f.input.pointer());
    EXPECT_NEAR(f.input.pointer()->x, 320, 1) << "a touch's mouse event moves nothing";
    f.Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    EXPECT_FALSE(f.input.pointer()) << "a finger on a touch screen";
    EXPECT_FALSE(f.engineInput.idle()) << "the finger itself is a touch";
}

TEST(SdlInput, MouseEventsMadeFromTouchesAreIgnoredAndFingersAreTheirOwn) {
    Letterboxed f;
    f.Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    f.Send(Button(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_TOUCH_MOUSEID));
    // 0.01 of the window is x = 10, well inside the bar of 218.
    f.Send(Finger(SDL_FINGERDOWN, 78, 0.01f, 0.5f));  // in the bar: dropped, and so is its lift
    f.Send(Finger(SDL_FINGERDOWN, 79, 0.5f, 0.25f));
    f.Send(Finger(SDL_FINGERUP, 78, 0.01f, 0.5f));
    f.Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    auto frames = Frames(f.engineInput);
    // Both accepted fingers begin in the first frame. The lift of 77 has to wait for the second,
    // as its finger already has a phase in the first; 79 is still there.
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_EQ(frames[0].size(), 2u);
    // Engine ids are slots handed out in order, not SDL's ids: 77 gets the first and 79 the
    // second, because the dropped 78 takes none.
    EXPECT_EQ(frames[0][0].fingerId, SdlInput::kFirstTouchFinger);
    EXPECT_NEAR(frames[0][0].position.y, 568, 1);
    EXPECT_EQ(frames[0][1].fingerId, SdlInput::kFirstTouchFinger + 1);
    EXPECT_NEAR(frames[0][1].position.y, 1136 - 250 * 1.136f, 1);
    EXPECT_EQ(frames[1][0].phase, TouchPhase::Ended);
    EXPECT_EQ(frames[1][1].phase, TouchPhase::Stationary);
    // The freed id is given again to the next finger.
    f.Send(Finger(SDL_FINGERDOWN, 80, 0.5f, 0.5f));
    // One frame is enough, and finger 79 is never lifted in this test.
    frames = Frames(f.engineInput, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][0].fingerId, SdlInput::kFirstTouchFinger);
    EXPECT_EQ(frames[0][0].phase, TouchPhase::Began);
}

// The pinch's two fingers: their centre and distance in each frame.
struct PinchFrame {
    TouchPhase phase;
    Vec2 centre;
    float distance;
};
std::vector<PinchFrame> PinchOf(const std::vector<std::vector<Touch>>& frames) {
    std::vector<PinchFrame> out;
    for (const auto& touches : frames) {
        // EXPECT rather than ASSERT, which can't be used in a function that returns a value; the
        // frame is then skipped so that touches[1] is not read out of range.
        EXPECT_EQ(touches.size(), 2u);
        if (touches.size() != 2) continue;
        const Touch &a = touches[0], &b = touches[1];
        EXPECT_EQ(a.fingerId, SdlInput::kPinchFingers[0]);
        EXPECT_EQ(b.fingerId, SdlInput::kPinchFingers[1]);
        EXPECT_EQ(a.phase, b.phase);
        EXPECT_FLOAT_EQ(a.position.y, b.position.y);
        // Both fingers share one height, so the difference in x is the whole distance. It is
        // signed: crossed fingers would give a negative one.
        out.push_back({a.phase, {(a.position.x + b.position.x) / 2, a.position.y}, b.position.x - a.position.x});
    }
    return out;
}

// Each notch multiplies the distance by kPinchStep instead of adding to it, so one up and one down
// cancel out, and half a notch is a factor of sqrt(step): two halves make one.
TEST(SdlInput, TheWheelPinchesAroundThePointerAStepANotchAndEndsWhenQuiet) {
    const float step = SdlInput::kPinchStep, start = SdlInput::kPinchStart;
    const struct {
        const char* name;
        float notches;
        Uint32 direction;
        float distance;  // after the notch
    } cases[] = {
        {"up spreads", 1, SDL_MOUSEWHEEL_NORMAL, start * step},
        {"down closes", -1, SDL_MOUSEWHEEL_NORMAL, start / step},
        {"flipped up closes", 1, SDL_MOUSEWHEEL_FLIPPED, start / step},
        {"half a notch of a smooth wheel", 0.5f, SDL_MOUSEWHEEL_NORMAL, start * std::sqrt(step)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Letterboxed f;
        f.Send(Wheel(c.notches, 500, 500, c.direction), 10.0);
        auto pinch = PinchOf(Frames(f.engineInput));
        // No Ended among them: nothing has called Tick, so the pinch is still held.
        ASSERT_EQ(pinch.size(), 3u);
        EXPECT_EQ(pinch[0].phase, TouchPhase::Began);
        EXPECT_NEAR(pinch[0].distance, start, 1e-3);
        // A move that changes nothing first: a pinch measures from its first move.
        EXPECT_EQ(pinch[1].phase, TouchPhase::Moved);
        EXPECT_NEAR(pinch[1].distance, start, 1e-3);
        EXPECT_EQ(pinch[2].phase, TouchPhase::Moved);
        EXPECT_NEAR(pinch[2].distance, c.distance, 1e-3);
        for (const auto& p : pinch) {
            EXPECT_NEAR(p.centre.x, 320, 1);
            EXPECT_NEAR(p.centre.y, 568, 1);
        }
    }

    // Notches that follow each other go on with one pinch; quiet, it ends.
    Letterboxed f;
    f.Send(Wheel(1, 500, 500), 10.0);
    f.Send(Wheel(1, 500, 500), 10.1);
    // The wait counts from the latest notch, so the one at 10.1 has pushed the deadline on from
    // 10.0 + kPinchQuiet.
    ASSERT_EQ(f.input.NextDeadline(), 10.1 + SdlInput::kPinchQuiet);
    EXPECT_FALSE(f.input.Tick(10.1 + SdlInput::kPinchQuiet / 2));
    auto pinch = PinchOf(Frames(f.engineInput));
    // Still three frames for two notches: both moves were waiting before the first frame and show
    // as one, with the factor step * step.
    ASSERT_EQ(pinch.size(), 3u);
    EXPECT_NEAR(pinch[2].distance, start * step * step, 1e-2);
    // The deadline itself already counts as quiet. Tick returns true when it ends the pinch and
    // false, as above, when there was nothing to do yet.
    EXPECT_TRUE(f.input.Tick(10.1 + SdlInput::kPinchQuiet));
    pinch = PinchOf(Frames(f.engineInput));
    ASSERT_EQ(pinch.size(), 1u);
    EXPECT_EQ(pinch[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(f.engineInput.idle());
    // With no pinch left there is no time to wake up for.
    EXPECT_FALSE(f.input.NextDeadline());

    // Over a bar the wheel does nothing.
    f.Send(Wheel(1, 5, 500), 20.0);
    EXPECT_TRUE(f.engineInput.idle());
}

TEST(SdlInput, TheWheelAlsoScrollsWhatLiesUnderThePointer) {
    for (auto [direction, amount] : {std::pair{SDL_MOUSEWHEEL_NORMAL, 2.f}, std::pair{SDL_MOUSEWHEEL_FLIPPED, -2.f}}) {
        Letterboxed f;
        f.Send(Wheel(2, 500, 300, direction), 10.0);
        f.engineInput.BeginFrame();
        ASSERT_EQ(f.engineInput.scrolls().size(), 1u);
        // The amount is in notches, with the sign turned round for a flipped wheel.
        EXPECT_EQ(f.engineInput.scrolls()[0].amount, amount);
        // 200 window pixels above the centre are 227.2 screen points above it, y up.
        EXPECT_NEAR(f.engineInput.scrolls()[0].position.x, 320, 1);
        EXPECT_NEAR(f.engineInput.scrolls()[0].position.y, 568 + 227.2, 1);
        // A scroll lasts a single frame; kept longer, one turn of the wheel would scroll again and
        // again.
        f.engineInput.BeginFrame();
        EXPECT_TRUE(f.engineInput.scrolls().empty());
    }
}

TEST(SdlInput, CtrlDragPinchesAroundThePress) {
    Letterboxed f;
    // The modifier state is global to SDL, so it is reset right after the press, before it can
    // reach other tests. That also shows that Ctrl counts at the press only: the drag goes on as a
    // pinch without it.
    SDL_SetModState(KMOD_LCTRL);
    f.Send(Button(SDL_MOUSEBUTTONDOWN, 500, 500));
    SDL_SetModState(KMOD_NONE);
    f.Send(Motion(500, 450));  // up: the fingers spread
    f.Send(Button(SDL_MOUSEBUTTONUP, 500, 450));
    auto pinch = PinchOf(Frames(f.engineInput));
    ASSERT_EQ(pinch.size(), 4u);
    EXPECT_EQ(pinch[0].phase, TouchPhase::Began);
    EXPECT_NEAR(pinch[0].centre.x, 320, 1);
    EXPECT_EQ(pinch[1].phase, TouchPhase::Moved);
    EXPECT_NEAR(pinch[1].distance, SdlInput::kPinchStart, 1e-3);
    // 50 window pixels up are 56.8 points, and each finger moves outwards by that much: the
    // distance grows by 113.6.
    EXPECT_NEAR(pinch[2].distance, SdlInput::kPinchStart + 2 * 50 * 1.136f, 0.5f);
    EXPECT_EQ(pinch[3].phase, TouchPhase::Ended);
}

TEST(SdlInput, LosingFocusLiftsEveryFinger) {
    Letterboxed f;
    f.Send(Button(SDL_MOUSEBUTTONDOWN, 500, 500));
    f.Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f));
    f.Send(Wheel(1, 500, 500));
    f.input.CancelAll();
    // Later frames overwrite earlier ones, which leaves the final phase of each finger.
    std::map<int, TouchPhase> last;
    for (const auto& frame : Frames(f.engineInput))
        for (const Touch& t : frame) last[t.fingerId] = t.phase;
    // The mouse's finger, the touch and the two of the wheel's pinch.
    EXPECT_EQ(last.size(), 4u);
    for (const auto& [id, phase] : last) EXPECT_EQ(phase, TouchPhase::Canceled) << id;
    f.engineInput.BeginFrame();
    EXPECT_TRUE(f.engineInput.idle());
}

TEST(SdlInput, KeysTheEngineKnows) {
    // Several keys may share one engine key: the keypad doubles the main keys, and on layouts
    // where plus is a shifted equals sign SDL reports SDLK_EQUALS. A key the engine has no use for
    // gives nullopt.
    const struct {
        SDL_Keycode sym;
        std::optional<Key> key;
    } cases[] = {
        {SDLK_a, Key::A},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Digit0},
        {SDLK_9, Key::Digit9},
        {SDLK_KP_7, Key::Digit7},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_LEFT, Key::Left},
        {SDLK_DOWN, Key::Down},
        {SDLK_PLUS, Key::Plus},
        {SDLK_EQUALS, Key::Plus},
        {SDLK_KP_MINUS, Key::Minus},
        {SDLK_MINUS, Key::Minus},
        {SDLK_F11, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(velmora::sdl::EngineKey(c.sym), c.key) << SDL_GetKeyName(c.sym);

    Letterboxed f;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.repeat = 1;  // a held key: two Escapes would leave the game
    f.Send(e);
    EXPECT_TRUE(f.engineInput.idle());
    e.key.repeat = 0;
    f.Send(e);
    // A key press, like a touch, is seen only once a frame has begun.
    f.engineInput.BeginFrame();
    EXPECT_TRUE(f.engineInput.GetKeyDown(Key::Escape));
}

// A held arrow keeps panning; a held Escape or Enter must not step back or press twice.
TEST(SdlInput, OnlyTheArrowsRepeatWhileHeld) {
    const struct {
        SDL_Keycode sym;
        Key key;
        bool repeats;
    } cases[] = {
        {SDLK_LEFT, Key::Left, true},  {SDLK_RIGHT, Key::Right, true},    {SDLK_UP, Key::Up, true},
        {SDLK_DOWN, Key::Down, true},  {SDLK_ESCAPE, Key::Escape, false}, {SDLK_RETURN, Key::Return, false},
        {SDLK_PLUS, Key::Plus, false},
    };
    for (const auto& c : cases) {
        Letterboxed f;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sym;
        // The repeat comes without a first press, so the key is down only if repeats themselves
        // are let through.
        e.key.repeat = 1;
        f.Send(e);
        f.engineInput.BeginFrame();
        EXPECT_EQ(f.engineInput.GetKeyDown(c.key), c.repeats) << SDL_GetKeyName(c.sym);
    }
}

}  // namespace
