/*
 * Draws the desktop host's banner, video and toast as plain quads and labels over the game, and
 * hands presses on their close controls back to the host. The box methods work out each rectangle
 * in screen points on every call; Draw and HandlePress share them, so a control is pressed where
 * it is seen. What is on show is asked of the host each time and not stored here. Sizes are
 * written for a screen 640 wide and scaled by u, the width over 640.
 */
#include "frontend/sdl/platform/HostOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::sdl {

namespace {

using engine::Color;
using engine::Vec2;

// Plain shapes until the house-style art for the host's views is drawn.
constexpr Color kBannerColour{0.16f, 0.12f, 0.22f, 0.96f};
constexpr Color kVideoColour{0.02f, 0.02f, 0.04f, 0.94f};
constexpr Color kPanelColour{0.18f, 0.18f, 0.22f, 1};
constexpr Color kCloseColour{0.9f, 0.9f, 0.92f, 1};
constexpr Color kToastColour{0.1f, 0.1f, 0.1f, 0.85f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDark{0.1f, 0.1f, 0.12f, 1};

}  // namespace

// The cast gives null for a null host and for one of another kind; the methods test for that
// before using host_. The pointer is not owned, so the host must outlive the overlay.
HostOverlay::HostOverlay(engine::HostActivity* host, engine::Vec2 screen)
    : host_(dynamic_cast<engine::DesktopHost*>(host)), screen_(screen) {}

// The strip is as tall as the host says, the height the game keeps clear; other sizes
// follow the screen's width.
HostOverlay::Box HostOverlay::banner() const {
    return {{0, 0}, {screen_.x, host_ ? host_->BannerHeight(screen_) : 0}};
}

// On a 640-wide screen with a strip 100 high: x 592 to 632, y 52 to 92.
HostOverlay::Box HostOverlay::bannerClose() const {
    const float u = screen_.x / 640, top = banner().max.y;
    return {{screen_.x - 48 * u, top - 48 * u}, {screen_.x - 8 * u, top - 8 * u}};
}

HostOverlay::Box HostOverlay::videoClose() const {
    const float u = screen_.x / 640;
    return {{screen_.x - 88 * u, screen_.y - 88 * u}, {screen_.x - 24 * u, screen_.y - 24 * u}};
}

HostOverlay::Box HostOverlay::toast() const {
    const float u = screen_.x / 640, width = std::min(screen_.x - 64 * u, 560 * u);
    const float bottom = banner().max.y + 72 * u;
    return {{(screen_.x - width) / 2, bottom}, {(screen_.x + width) / 2, bottom + 72 * u}};
}

bool HostOverlay::showing() const {
    return host_ && (host_->bannerShown() || host_->videoRemaining() || host_->toast());
}

void HostOverlay::Draw(engine::Renderer& renderer, const ViewTransform& view) const {
    if (!host_) return;
    const Vec2 half{screen_.x / 2, screen_.y / 2};
    // Pictures and labels are placed in world points, with the origin at the screen centre, so
    // half the screen is taken off: on 640 by 1136, (0, 0) becomes (-320, -568).
    auto quadOf = [&](Vec2 min, Vec2 max) {
        min = {min.x - half.x, min.y - half.y};
        max = {max.x - half.x, max.y - half.y};
        return engine::Quad{Vec2{min.x, min.y}, Vec2{max.x, min.y}, Vec2{max.x, max.y}, Vec2{min.x, max.y}};
    };
    auto fill = [&](const Box& b, Color colour) {
        engine::PictureDraw p;
        p.quad = quadOf(b.min, b.max);
        p.color = colour;
        renderer.DrawPicture(p);
    };
    auto label = [&](const Box& b, std::string_view text, int size, Color colour) {
        engine::LabelDraw l;
        l.text = text;
        l.rect = quadOf(b.min, b.max);
        l.fontSize = size;
        l.color = colour;
        renderer.DrawLabel(l);
    };
    auto closeControl = [&](const Box& b) {
        fill(b, kCloseColour);
        label(b, "\xC3\x97", static_cast<int>((b.max.y - b.min.y) * 0.7f), kDark);  // ×
    };
    const float u = screen_.x / 640;

    if (host_->bannerShown()) {
        Box strip = banner();
        fill(strip, kBannerColour);
        label({{strip.min.x + 16 * u, strip.min.y}, {bannerClose().min.x - 8 * u, strip.max.y}}, "velmora",
              static_cast<int>(36 * u), kWhite);
        closeControl(bannerClose());
    }

    if (auto remaining = host_->videoRemaining()) {
        // The whole window, bars included: the video is the plugin's, not the game's.
        const float s = view.scale() > 0 ? view.scale() : 1;
        // The view's mapping run backwards for the output's corners; y flips, so the output's
        // bottom edge gives min.y. A 640 by 1136 screen at scale 1, centred in an output 1280
        // wide, has origin.x 320, so x runs from -320 to 960.
        Vec2 min{-view.origin().x / s, screen_.y - (view.output().y - view.origin().y) / s};
        Vec2 max{(view.output().x - view.origin().x) / s, screen_.y + view.origin().y / s};
        fill({min, max}, kVideoColour);
        Box panel{{32 * u, screen_.y * 0.3f}, {screen_.x - 32 * u, screen_.y * 0.7f}};
        fill(panel, kPanelColour);
        label(panel, "\xE2\x96\xB6", static_cast<int>(120 * u), kWhite);  // ▶
        // Rounded up, so 4.2 shows 5; the small subtraction keeps 5.0000005 from showing 6.
        const std::string seconds = std::to_string(static_cast<int>(std::ceil(*remaining - 1e-6)));
        label({{24 * u, screen_.y - 88 * u}, {120 * u, screen_.y - 24 * u}}, seconds, static_cast<int>(44 * u), kWhite);
        closeControl(videoClose());
    }

    if (auto text = host_->toast()) {
        Box b = toast();
        fill(b, kToastColour);
        label(b, *text, static_cast<int>(26 * u), kWhite);
    }
}

bool HostOverlay::HandlePress(engine::Vec2 screen) {
    if (!host_) return false;
    // The video is asked first and takes the press wherever it falls, so the banner beneath cannot
    // be closed through it.
    if (host_->videoRemaining()) {
        if (videoClose().Contains(screen)) host_->CloseVideo();
        return true;
    }
    if (host_->bannerShown()) {
        if (bannerClose().Contains(screen)) {
            host_->CloseBanner();
            return true;
        }
        // A press beside the close control is taken without effect, so it does not reach the game
        // under the strip.
        return banner().Contains(screen);
    }
    return false;
}

bool HostOverlay::HandleKey(engine::Key key) {
    if (!host_ || !host_->videoRemaining()) return false;
    if (key == engine::Key::Escape) host_->CloseVideo();
    return true;
}

}  // namespace velmora::sdl
