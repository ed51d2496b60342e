/*
 * Opens the game's window and draws by way of a texture as large as its output, which keeps the
 * picture between frames. DrawFrame renders into that texture and Present copies it to the window;
 * when the texture cannot be made, drawing goes straight to the window. The size outside
 * fullscreen is tracked in windowedSize_, which State returns and the text functions write and
 * read as "640x1136 fullscreen". A frame can also be saved as a PNG, which is encoded in memory
 * before the file is opened.
 */
#include "frontend/sdl/platform/SdlWindow.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/Files.h"
#include "frontend/sdl/Libraries.h"
#include "frontend/sdl/drawing/SdlRenderer.h"

namespace velmora::sdl {

namespace {
// Title bar and frame of a typical desktop's window, which the usable bounds do not count.
constexpr float kDecorations = 48;

// Each number must end exactly at the x or at the end of the text, so "640 x1136" and "640x1136 "
// both fail. Sides run from 1 to 100000, and out is untouched on failure.
bool ParseSize(std::string_view s, engine::Vec2& out) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    auto a = std::from_chars(s.data(), s.data() + x, w);
    auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    if (a.ec != std::errc() || a.ptr != s.data() + x || b.ec != std::errc() || b.ptr != s.data() + s.size())
        return false;
    if (w <= 0 || h <= 0 || w > 100000 || h > 100000) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}
// SDL_image's writer to a file does not see a failed write or close (a full disk gave an
// empty file and success): the PNG is made in memory and written with every call checked.
Sint64 GrowSize(SDL_RWops*) { return -1; }
// The stream can only be appended to. Asking for the position fails too, since SDL does that with
// a seek.
Sint64 GrowSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t GrowRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// data1 is the vector EncodePNG put there. The result counts objects, not bytes: 3 objects of 4
// bytes append 12 bytes and return 3.
size_t GrowWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<Uint8>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const Uint8*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}
// Frees the stream alone; the vector belongs to EncodePNG's caller.
int GrowClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool EncodePNG(SDL_Surface* surface, std::vector<Uint8>& out) {
    std::string why;
    const Image* image = Image::Get(&why);
    if (!image) {
        // SavePNG takes the reason from SDL_GetError, so the loader's message is moved there. The
        // "%s" keeps a percent sign in it from being read as a format.
        SDL_SetError("%s", why.c_str());
        return false;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->size = GrowSize;
    rw->seek = GrowSeek;
    rw->read = GrowRead;
    rw->write = GrowWrite;
    rw->close = GrowClose;
    rw->hidden.unknown.data1 = &out;
    // The last argument hands the stream over: SDL_image closes it, which frees it through
    // GrowClose.
    return image->SavePNG_RW(surface, rw, 1) == 0 && !out.empty();
}

std::optional<std::string> WriteFile(const std::filesystem::path& file, const std::vector<Uint8>& bytes) {
    auto failed = [&](int error) { return "cannot write " + file.string() + ": " + std::strerror(error); };
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed(errno);
    // WriteAll's error number is held in a variable, so the close that follows cannot overwrite
    // the reason.
    if (int error = engine::WriteAll(fd, bytes.data(), bytes.size())) {
        close(fd);
        return failed(error);
    }
    // Some file systems report a failed write only here.
    if (close(fd) != 0) return failed(errno);
    return std::nullopt;
}

}  // namespace

std::string FormatWindowState(const WindowState& state) {
    std::string text =
        std::to_string(static_cast<int>(state.size.x)) + "x" + std::to_string(static_cast<int>(state.size.y));
    return state.fullscreen ? text + " fullscreen" : text;
}

std::optional<WindowState> ParseWindowState(std::string_view text) {
    WindowState state;
    constexpr std::string_view kFullscreen = " fullscreen";
    // Strictly longer, so that something is left to parse as the size: "800x600 fullscreen" loses
    // its last 11 characters and leaves "800x600".
    if (text.size() > kFullscreen.size() && text.substr(text.size() - kFullscreen.size()) == kFullscreen) {
        state.fullscreen = true;
        text.remove_suffix(kFullscreen.size());
    }
    if (!ParseSize(text, state.size)) return std::nullopt;
    return state;
}

// Shrinks in proportion, never enlarges. A 640x1136 screen in a usable area of 1366x616 has 616 -
// 48 = 568 left for its height, so the scale is 0.5 and the window 320x568. Both sides of the
// screen must be above zero; the result is at least 1x1.
engine::Vec2 FitWindow(engine::Vec2 screen, engine::Vec2 usable) {
    float height = std::max(1.f, usable.y - kDecorations);
    float scale = std::min({1.f, height / screen.y, usable.x / screen.x});
    return {std::max(1.f, std::floor(screen.x * scale)), std::max(1.f, std::floor(screen.y * scale))};
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, engine::Log& log) {
    // Nothing else: an open joystick or sensor turns SDL's event wait into polling.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        log.Error(std::string("cannot start SDL: ") + SDL_GetError());
        return nullptr;
    }
    // Without a sound device the game runs silent; the audio says so itself.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    // From here on an early return runs the destructor, which undoes whatever has been made so
    // far.
    std::unique_ptr<SdlWindow> w(new SdlWindow(log));
    w->screen_ = settings.screen;

    // These values stay if neither the usable area nor the display's full bounds can be read.
    SDL_Rect bounds{0, 0, 640, 1136};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) SDL_GetDisplayBounds(0, &bounds);
    engine::Vec2 usable{static_cast<float>(bounds.w), static_cast<float>(bounds.h)};
    engine::Vec2 size = settings.size ? *settings.size : FitWindow(settings.screen, usable);
    // A given size is kept as it is unless shrinkToDesktop is set and it exceeds the usable area.
    // It then shrinks in its own proportions, not the screen's.
    if (settings.size && settings.shrinkToDesktop && (size.x > usable.x || size.y > usable.y))
        size = FitWindow(size, usable);
    w->windowedSize_ = size;
    // A click that focuses the window also presses what is under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow("velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(size.x),
                                  static_cast<int>(size.y), flags);
    if (!w->window_) {
        log.Error(std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 90, 160);
    // DrawFrame draws into a texture, so both this renderer and the software one are asked for
    // render targets.
    Uint32 rendererFlags = SDL_RENDERER_TARGETTEXTURE | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, rendererFlags);
    if (!w->renderer_) {
        log.Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->renderer_) {
        log.Error(std::string("cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    return w;
}

// The order matters: SDL frees a renderer's textures along with it, so the texture has to go
// first, and the renderer goes before its window.
SdlWindow::~SdlWindow() {
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // What Open started; SDL_Quit would also close a sound device kept for the exit.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_AUDIO);
    // SDL counts the starts of each subsystem, so one that something else also started is still up
    // here and holds back the full quit.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

ViewTransform SdlWindow::View() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return ViewTransform(screen_, {static_cast<float>(w), static_cast<float>(h)});
}

// An output 1280 pixels wide in a window 640 wide gives 2. The fallback of 1 also avoids dividing
// by a zero size.
engine::Vec2 SdlWindow::PixelsPerPoint() const {
    int pw = 0, ph = 0, w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || w <= 0 || h <= 0) return {1, 1};
    return {static_cast<float>(pw) / static_cast<float>(w), static_cast<float>(ph) / static_cast<float>(h)};
}

void SdlWindow::ShowTitle(const std::string& title) {
    if (title.empty() || title == title_) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title_.c_str());
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so SetFullscreen's mode is recognised too.
bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (!on)
        SDL_SetWindowFullscreen(window_, 0);
    else {
        // Must come before the switch, as NoteResize ignores a fullscreen window.
        NoteResize();
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

// Keeps only ordinary window sizes. A maximised or fullscreen size stored here would become the
// windowed size in State.
void SdlWindow::NoteResize() {
    if (fullscreen() || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) windowedSize_ = {static_cast<float>(w), static_cast<float>(h)};
}

WindowState SdlWindow::State() const { return {windowedSize_, fullscreen()}; }

// Reuses the texture while it matches the output and replaces it after a resize, so earlier
// pointers to it must not be kept. A new texture has no defined content until drawn. Null means it
// could not be made.
SDL_Texture* SdlWindow::FrameTexture() {
    int w = 0, h = 0, tw = 0, th = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (frame_) SDL_QueryTexture(frame_, nullptr, nullptr, &tw, &th);
    if (frame_ && tw == w && th == h) return frame_;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // The frame covers the window: copied, not blended.
    if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    // Logged once for a run of failures; a later success lets the next failure be logged again.
    if (!frame_ && !frameFailed_) log_.Error(std::string("cannot make the frame texture: ") + SDL_GetError());
    frameFailed_ = !frame_;
    return frame_;
}

void SdlWindow::DrawFrame(SdlRenderer& renderer, const std::function<void()>& draw) {
    SDL_Texture* frame = FrameTexture();
    // Tells Present not to copy the texture over a frame that was drawn directly.
    straight_ = !frame;
    if (frame) SDL_SetRenderTarget(renderer_, frame);
    // With a texture as target, SDL gives that texture's size as the output size, and FrameTexture
    // has just matched it to the window's.
    renderer.SetView(View());
    renderer.BeginFrame();
    draw();
    renderer.EndFrame();
    // The window must be the target again, or Present's copy would not reach it.
    if (frame) SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlWindow::Present() {
    // The whole texture every time: what a presented buffer held before is not known.
    if (!straight_ && frame_) SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// The environment variable holds the path to write to; when it is unset nothing happens. Problems
// are logged and do not reach the caller.
void SdlWindow::SaveFrameIfAsked(const char* variable, const std::string& what) {
    const char* file = std::getenv(variable);
    if (!file) return;
    SDL_Texture* frame = FrameTexture();
    if (!frame)
        log_.Error(what + ": this renderer draws straight into the window");
    else if (auto problem = SavePNG(frame, file))
        log_.Error(what + ": " + *problem);
}

std::optional<std::string> SdlWindow::SavePNG(SDL_Texture* texture, const std::filesystem::path& file) {
    if (!texture) return "no frame has been drawn";
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return std::string("out of memory for the picture: ") + SDL_GetError();
    // Put back below even when reading fails, so the caller's drawing goes on where it was.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    std::optional<std::string> problem;
    // SDL reads pixels only from the current target, so the texture becomes that for the moment.
    if (SDL_SetRenderTarget(renderer_, texture) != 0 ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0)
        problem = std::string("cannot read the frame: ") + SDL_GetError();
    SDL_SetRenderTarget(renderer_, previous);
    std::vector<Uint8> png;
    // Each step runs only if the earlier ones succeeded. A frame that cannot be read or encoded
    // therefore leaves an existing file as it was, and the first problem is the one returned.
    if (!problem && !EncodePNG(surface, png)) problem = std::string("cannot make the PNG: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    if (!problem) problem = WriteFile(file, png);
    return problem;
}

}  // namespace velmora::sdl
