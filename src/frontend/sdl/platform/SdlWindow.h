#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Math.h"
#include "frontend/sdl/drawing/ViewTransform.h"

// SDL's types, only named: the program that opens the window reads no SDL header.
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace velmora::sdl {

class SdlRenderer;

// The window's size (in window coordinates, while not fullscreen) and fullscreen state, as
// remembered between sessions.
struct WindowState {
    engine::Vec2 size;
    bool fullscreen = false;

    bool operator==(const WindowState&) const = default;
};

// The store's key of the window's state, and its text there: "720x1280" or "720x1280 fullscreen".
inline constexpr std::string_view kWindowStateKey = "velmora.window";
std::string FormatWindowState(const WindowState& state);
std::optional<WindowState> ParseWindowState(std::string_view text);

// The largest size of the screen's shape that fits the usable part of the desktop (no
// larger than the screen itself), leaving room for the window's title bar.
engine::Vec2 FitWindow(engine::Vec2 screen, engine::Vec2 usable);

struct WindowSettings {
    engine::Vec2 screen{640, 1136};    // the game's logical screen
    std::optional<engine::Vec2> size;  // window coordinates; nullopt: fitted to the desktop
    bool shrinkToDesktop = false;      // a remembered size from a larger desktop
    bool fullscreen = false;
    bool vsync = true;  // scripted runs go as fast as they can
};

// SDL (video, audio, timers only) with one resizable, high-DPI aware window and its
// renderer. SDL_Quit when it goes (unless a sound device is kept for the exit).
class SdlWindow {
public:
    // Returns nullptr when SDL or the window cannot start (logged).
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, engine::Log& log);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    engine::Vec2 screen() const { return screen_; }

    // The game screen in the renderer's output as it is now, and how many output pixels a
    // window coordinate is (mouse events come in window coordinates).
    ViewTransform View() const;
    engine::Vec2 PixelsPerPoint() const;

    // The window's title, set again only when it changed; an empty one keeps the title.
    void ShowTitle(const std::string& title);

    bool fullscreen() const;
    void SetFullscreen(bool on);
    // The size to remember: the windowed size, also while fullscreen.
    WindowState State() const;
    // Called on a resize, so the windowed size is known while fullscreen.
    void NoteResize();

    // A render-target texture of the output's size (made again when the output changed).
    SDL_Texture* FrameTexture();
    // Draws a frame with `draw` between the renderer's BeginFrame and EndFrame, into the
    // frame texture: it keeps its pixels between frames, so the renderer draws again only
    // what changed, and a frame half drawn is never what the window shows. Without one (a
    // renderer that cannot draw into textures) the frame goes straight to the window's
    // buffer, whole. The target is the window's again afterwards.
    void DrawFrame(SdlRenderer& renderer, const std::function<void()>& draw);
    // Shows the last frame drawn: the frame texture copied to the window, then presented.
    void Present();
    // Writes the texture's pixels as a PNG; returns what went wrong, nullopt when written.
    std::optional<std::string> SavePNG(SDL_Texture* texture, const std::filesystem::path& file);
    // Tests ask for a frame as it was drawn (a screenshot waits for every picture): the
    // environment variable `variable` names the PNG the frame texture is written to.
    void SaveFrameIfAsked(const char* variable, const std::string& what);

private:
    SdlWindow(engine::Log& log) : log_(log) {}

    engine::Log& log_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    bool frameFailed_ = false;  // reported once
    bool straight_ = false;     // the last frame went straight to the window
    std::string title_;
    engine::Vec2 screen_;
    engine::Vec2 windowedSize_;
};

}  // namespace velmora::sdl
