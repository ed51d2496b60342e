/*
 * Draws a script's frames into a window and plays their sounds, holding one renderer and one audio
 * object for the current engine. FrameDone takes window events first, then draws, brings the sound
 * up to date and shows the frame. Screenshot and Finished draw again after pictures have settled.
 * ResetQuit belongs between two engines, so that nothing made for the old one serves the new.
 */
#include "app/SdlRunnerHost.h"


#include "engine/Renderer.h"
#include "frontend/sdl/HostOverlay.h"
#include "frontend/sdl/Libraries.h"

namespace velmora::app {

SdlRunnerHost::SdlRunnerHost(sdl::SdlPlatform& platform, sdl::SdlWindow& window,
                             sdl::DrawOptions draw, bool finalFrame)
    : platform_(platform), window_(window), draw_(std::move(draw)), finalFrame_(finalFrame) {}

SdlRunnerHost::~SdlRunnerHost() = default;

void SdlRunnerHost::ResetQuit() {
    platform_.ResetQuit();
    // The engine it drew for is gone; an engine made next may reuse its address.
    audio_.reset();
    renderer_.reset();
    rendererEngine_ = nullptr;
}

// Makes the renderer on first use and again when the engine differs. The old audio goes too, since
// it was built on the former engine's resources; FrameDone opens another.
sdl::SdlRenderer& SdlRunnerHost::RendererFor(engine::Engine& engine) {
    if (!renderer_ || rendererEngine_ != &engine) {
        audio_.reset();
        renderer_ = std::make_unique<sdl::SdlRenderer>(window_.renderer(), engine.resources(), engine.log(), draw_);
        rendererEngine_ = &engine;
        engine.SetTextMeasure(renderer_.get());
    }
    return *renderer_;
}

void SdlRunnerHost::Draw(engine::Engine& engine) {
    RendererFor(engine);
    window_.DrawFrame(*renderer_, [&] {
        engine::DrawScene(engine.scene(), *renderer_);
        sdl::HostOverlay(&engine.host(), window_.screen()).Draw(*renderer_, renderer_->view());
    });
    drawn_ = true;
}

void SdlRunnerHost::FrameDone(engine::Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) platform_.Quit();
    platform_.Reap();
    Draw(engine);
    // After the first frame: a script of one frame never loads the mixer or opens a device.
    if (presented_ && !audio_) {
        engine.log().Debug("opening the sound device");
        audio_ = std::make_unique<sdl::SdlAudio>(engine.resources(), engine.log());
    }
    if (audio_) audio_->Sync(engine.scene());
    window_.Present();
    if (!presented_) {
        engine.log().Debug("libraries loaded for the first frame: " + sdl::AskedForText());
        window_.SaveFrameIfAsked("VELMORA_FIRST_FRAME_PNG", "the first frame");
    }
    // ResetQuit clears neither this flag nor drawn_, so after a restart the sound device opens on
    // the new engine's first frame.
    presented_ = true;
}

void SdlRunnerHost::KeepSoundUntilExit(engine::Log& log) { sdl::SdlAudio::KeepUntilExit(std::move(audio_), log); }

std::optional<std::string> SdlRunnerHost::Screenshot(engine::Engine& engine, const std::filesystem::path& file) {
    // A picture still being rasterised would show as its blurred stand-in.
    RendererFor(engine).pictures().Settle();
    Draw(engine);
    return SaveLastFrame(file);
}

void SdlRunnerHost::Finished(engine::Engine& engine) {
    if (!finalFrame_) return;
    RendererFor(engine).pictures().Settle();
    Draw(engine);
}

// Needs no engine: it reads the window's frame texture and draws nothing.
std::optional<std::string> SdlRunnerHost::SaveLastFrame(const std::filesystem::path& file) {
    if (!drawn_) return "no frame has been drawn";
    return window_.SavePNG(window_.FrameTexture(), file);
}

}  // namespace velmora::app
