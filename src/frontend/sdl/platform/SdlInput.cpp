#include "frontend/sdl/platform/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace velmora::sdl {

using engine::TouchPhase;
using engine::Vec2;

namespace {
// Where the pointer was when the wheel turned. SDL before 2.26 (the browser's) does not say
// in the event; the pointer's last known place is as good there.
Vec2 WheelPointer([[maybe_unused]] const SDL_MouseWheelEvent& w) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    return {static_cast<float>(w.mouseX), static_cast<float>(w.mouseY)};
#else
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
#endif
}
}  // namespace

std::optional<engine::Key> EngineKey(SDL_Keycode key) {
    using engine::Key;
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_KP_0:
            return Key::Digit0;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        // '+' shares its key with '=' on most layouts.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        default:
            return std::nullopt;
    }
}

void SdlInput::SetView(const ViewTransform& view, Vec2 pixelsPerPoint) {
    view_ = view;
    pixelsPerPoint_ = pixelsPerPoint;
}

std::optional<Vec2> SdlInput::ToScreen(Vec2 windowPoint) const {
    Vec2 screen;
    if (!view_.OutputToScreen({windowPoint.x * pixelsPerPoint_.x, windowPoint.y * pixelsPerPoint_.y}, screen))
        return std::nullopt;
    return screen;
}

// A finger that went down on the screen and slides into the bars stays at the edge.
Vec2 SdlInput::ClampToScreen(Vec2 windowPoint) const {
    Vec2 output{windowPoint.x * pixelsPerPoint_.x, windowPoint.y * pixelsPerPoint_.y};
    float scale = view_.scale();
    Vec2 s = view_.screen();
    float x = std::clamp((output.x - view_.origin().x) / scale, 0.f, s.x);
    float yDown = std::clamp((output.y - view_.origin().y) / scale, 0.f, s.y);
    return {x, s.y - yDown};
}

void SdlInput::PlacePinch(TouchPhase phase) {
    float half = pinch_->distance / 2;
    input_.SetTouch(kPinchFingers[0], phase, {pinch_->centre.x - half, pinch_->centre.y});
    input_.SetTouch(kPinchFingers[1], phase, {pinch_->centre.x + half, pinch_->centre.y});
}

void SdlInput::BeginPinch(const Pinch& pinch) {
    pinch_ = pinch;
    PlacePinch(TouchPhase::Began);
    // A pinch's first move only gives the distance later moves are measured from: this one
    // at the start distance does that, so the first notch or drag counts too. The still
    // frame keeps it apart from the next move, which would merge into it.
    PlacePinch(TouchPhase::Moved);
    PlacePinch(TouchPhase::Stationary);
}

void SdlInput::EndPinch(TouchPhase phase) {
    if (!pinch_) return;
    PlacePinch(phase);
    pinch_.reset();
}

bool SdlInput::Handle(const SDL_Event& event, double now) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            const auto& b = event.button;
            // Touch screens also send mouse events; their fingers arrive on their own.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;
            auto screen = ToScreen({static_cast<float>(b.x), static_cast<float>(b.y)});
            if (!screen) return false;
            if (SDL_GetModState() & KMOD_CTRL) {
                EndPinch(TouchPhase::Ended);
                BeginPinch(Pinch{*screen, kPinchStart, false, now, b.y * pixelsPerPoint_.y});
                return true;
            }
            mouse_ = *screen;
            input_.SetTouch(kMouseFinger, TouchPhase::Began, *screen);
            return true;
        }
        case SDL_MOUSEMOTION: {
            const auto& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) return false;
            pointer_ = ToScreen({static_cast<float>(m.x), static_cast<float>(m.y)});
            if (pinch_ && !pinch_->fromWheel) {
                // Dragging up spreads the fingers, down brings them together.
                float moved = (pinch_->dragStartY - m.y * pixelsPerPoint_.y) / view_.scale();
                pinch_->distance = std::max(kPinchMin, kPinchStart + 2 * moved);
                PlacePinch(TouchPhase::Moved);
                return true;
            }
            if (!mouse_) return false;  // hovering stages no touch
            mouse_ = ClampToScreen({static_cast<float>(m.x), static_cast<float>(m.y)});
            input_.SetTouch(kMouseFinger, TouchPhase::Moved, *mouse_);
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            const auto& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;
            if (pinch_ && !pinch_->fromWheel) {
                EndPinch(TouchPhase::Ended);
                return true;
            }
            if (!mouse_) return false;
            mouse_.reset();
            input_.SetTouch(kMouseFinger, TouchPhase::Ended,
                            ClampToScreen({static_cast<float>(b.x), static_cast<float>(b.y)}));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            const auto& w = event.wheel;
            if (w.which == SDL_TOUCH_MOUSEID) return false;
            float notches = w.preciseY;
            if (w.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) return false;
            // A list under the pointer scrolls; the pinch below zooms what zooms.
            Vec2 pointer = WheelPointer(w);
            if (auto at = ToScreen(pointer))
                input_.Scroll(*at, notches);
            if (pinch_ && !pinch_->fromWheel) return false;  // a Ctrl + drag pinch is under way
            if (!pinch_) {
                auto screen = ToScreen(pointer);
                if (!screen) return false;
                BeginPinch(Pinch{*screen, kPinchStart, true, now});
            }
            pinch_->distance = std::max(kPinchMin, pinch_->distance * std::pow(kPinchStep, notches));
            pinch_->lastStep = now;
            PlacePinch(TouchPhase::Moved);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleFinger(event.tfinger);
        case SDL_KEYDOWN:
            return HandleKey(event.key);
        default:
            return false;
    }
}

std::optional<Vec2> SdlInput::PressPoint(const SDL_Event& event) const {
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID &&
        event.button.button == SDL_BUTTON_LEFT)
        return ToScreen({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
    if (event.type == SDL_FINGERDOWN)
        return ToScreen({event.tfinger.x * view_.output().x / pixelsPerPoint_.x,
                         event.tfinger.y * view_.output().y / pixelsPerPoint_.y});
    return std::nullopt;
}

bool SdlInput::HandleFinger(const SDL_TouchFingerEvent& f) {
    pointer_.reset();  // a touch screen hovers nothing
    // Normalised to the window: the output's pixels are the same fraction of it.
    Vec2 output{f.x * view_.output().x, f.y * view_.output().y};
    Vec2 point{output.x / pixelsPerPoint_.x, output.y / pixelsPerPoint_.y};
    auto it = fingers_.find(f.fingerId);
    if (f.type == SDL_FINGERDOWN) {
        auto screen = ToScreen(point);
        if (!screen || it != fingers_.end()) return false;
        // The lowest free id, so that ids stay small however long the game runs.
        int id = kFirstTouchFinger;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second.id == id; })) ++id;
        fingers_[f.fingerId] = {id, *screen};
        input_.SetTouch(id, TouchPhase::Began, *screen);
        return true;
    }
    if (it == fingers_.end()) return false;  // went down in the bars
    it->second.last = ClampToScreen(point);
    if (f.type == SDL_FINGERMOTION) {
        input_.SetTouch(it->second.id, TouchPhase::Moved, it->second.last);
    } else {
        input_.SetTouch(it->second.id, TouchPhase::Ended, it->second.last);
        fingers_.erase(it);
    }
    return true;
}

bool SdlInput::HandleKey(const SDL_KeyboardEvent& key) {
    auto engineKey = EngineKey(key.keysym.sym);
    if (!engineKey) return false;
    // A held arrow keeps panning; any other held key repeats too, and two Escapes in a row
    // would step back twice or leave the game.
    using engine::Key;
    const bool arrow =
        *engineKey == Key::Left || *engineKey == Key::Right || *engineKey == Key::Up || *engineKey == Key::Down;
    if (key.repeat && !arrow) return false;
    input_.PressKey(*engineKey);
    return true;
}

bool SdlInput::Tick(double now) {
    if (!pinch_ || !pinch_->fromWheel || now - pinch_->lastStep < kPinchQuiet) return false;
    EndPinch(TouchPhase::Ended);
    return true;
}

std::optional<double> SdlInput::NextDeadline() const {
    if (!pinch_ || !pinch_->fromWheel) return std::nullopt;
    return pinch_->lastStep + kPinchQuiet;
}

void SdlInput::CancelAll() {
    if (mouse_) input_.SetTouch(kMouseFinger, TouchPhase::Canceled, *mouse_);
    mouse_.reset();
    EndPinch(TouchPhase::Canceled);
    for (const auto& [sdlId, finger] : fingers_) input_.SetTouch(finger.id, TouchPhase::Canceled, finger.last);
    fingers_.clear();
}

}  // namespace velmora::sdl
