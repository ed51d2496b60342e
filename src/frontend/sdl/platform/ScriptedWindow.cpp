/*
 * Draws a scripted game's frames and plays its sounds, with FrameDone as the step for each frame.
 * The renderer and the sound serve one engine at a time: RendererFor makes the renderer when it is
 * first needed and replaces it when another engine is passed, dropping the old sound too. Frames
 * are drawn into the window's frame texture, which SaveLastFrame reads without needing an engine.
 */
#include "frontend/sdl/platform/ScriptedWindow.h"

#include <SDL.h>

#include "engine/Renderer.h"
#include "frontend/sdl/platform/HostOverlay.h"
#include "frontend/sdl/Libraries.h"
#include "frontend/sdl/sound/SdlAudio.h"
#include "frontend/sdl/drawing/SdlRenderer.h"

namespace velmora::sdl {

ScriptedWindow::ScriptedWindow(SdlPlatform& platform, SdlWindow& window, DrawOptions draw, bool finalFrame)
    : platform_(platform), window_(window), draw_(std::move(draw)), finalFrame_(finalFrame) {}

ScriptedWindow::~ScriptedWindow() = default;

void ScriptedWindow::Reset() {
    // The engine it drew for is gone; an engine made next may reuse its address.
    audio_.reset();
    renderer_.reset();
    rendererEngine_ = nullptr;
}

SdlRenderer& ScriptedWindow::RendererFor(engine::Engine& engine) {
    if (!renderer_ || rendererEngine_ != &engine) {
        audio_.reset();
        renderer_ = std::make_unique<SdlRenderer>(window_.renderer(), engine.resources(), engine.log(), draw_);
        rendererEngine_ = &engine;
        // The engine is given a bare pointer for measuring text, so this renderer must not be
        // dropped while that engine is still in use.
        engine.SetTextMeasure(renderer_.get());
    }
    return *renderer_;
}

void ScriptedWindow::Draw(engine::Engine& engine) {
    RendererFor(engine);
    window_.DrawFrame(*renderer_, [&] {
        engine::DrawScene(engine.scene(), *renderer_);
        HostOverlay(&engine.host(), window_.screen()).Draw(*renderer_, renderer_->view());
    });
    drawn_ = true;
}

void ScriptedWindow::FrameDone(engine::Engine& engine) {
    SDL_Event e;
    // Empties the queue on each frame; events other than a quit are dropped here, so presses in
    // the window do not reach the script's game.
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) platform_.Quit();
    platform_.Reap();
    window_.ShowTitle(platform_.title());
    Draw(engine);
    // After the first frame: a script of one frame never loads the mixer or opens a device.
    if (presented_ && !audio_) {
        engine.log().Debug("opening the sound device");
        audio_ = std::make_unique<SdlAudio>(engine.resources(), engine.log());
    }
    if (audio_) audio_->Sync(engine.scene());
    window_.Present();
    if (!presented_) {
        engine.log().Debug("libraries loaded for the first frame: " + AskedForText());
        window_.SaveFrameIfAsked("VELMORA_FIRST_FRAME_PNG", "the first frame");
    }
    presented_ = true;
}

void ScriptedWindow::KeepSoundUntilExit(engine::Log& log) { SdlAudio::KeepUntilExit(std::move(audio_), log); }

std::optional<std::string> ScriptedWindow::Screenshot(engine::Engine& engine, const std::filesystem::path& file) {
    // A picture still being rasterised would show as its blurred stand-in.
    RendererFor(engine).pictures().Settle();
    Draw(engine);
    return SaveLastFrame(file);
}

void ScriptedWindow::Finished(engine::Engine& engine) {
    if (!finalFrame_) return;
    // Drawn but not presented. Draw sets drawn_, so SaveLastFrame has a picture even if FrameDone
    // was never called.
    RendererFor(engine).pictures().Settle();
    Draw(engine);
}

std::optional<std::string> ScriptedWindow::SaveLastFrame(const std::filesystem::path& file) {
    // The returned string says why saving failed.
    if (!drawn_) return "no frame has been drawn";
    return window_.SavePNG(window_.FrameTexture(), file);
}

}  // namespace velmora::sdl
