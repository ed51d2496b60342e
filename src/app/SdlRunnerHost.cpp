#include "app/SdlRunnerHost.h"

#include "engine/Renderer.h"
#include "frontend/sdl/HostOverlay.h"

namespace velmora::app {

SdlRunnerHost::SdlRunnerHost(sdl::SdlPlatform& platform, sdl::SdlWindow& window,
                             std::optional<std::filesystem::path> fontFile)
    : platform_(platform), window_(window), fontFile_(std::move(fontFile)) {}

SdlRunnerHost::~SdlRunnerHost() = default;

void SdlRunnerHost::ResetQuit() {
    platform_.ResetQuit();
    // The engine it drew for is gone; an engine made next may reuse its address.
    renderer_.reset();
    rendererEngine_ = nullptr;
}

void SdlRunnerHost::Draw(engine::Engine& engine) {
    if (!renderer_ || rendererEngine_ != &engine) {
        renderer_ = std::make_unique<sdl::SdlRenderer>(window_.renderer(), engine.resources(), engine.log(), fontFile_);
        rendererEngine_ = &engine;
    }
    SDL_Texture* frame = window_.FrameTexture();
    if (!frame) return;
    SDL_Renderer* sdl = window_.renderer();
    SDL_SetRenderTarget(sdl, frame);
    renderer_->SetView(window_.View());
    renderer_->BeginFrame();
    engine::DrawScene(engine.scene(), *renderer_);
    sdl::HostOverlay(&engine.host(), window_.screen()).Draw(*renderer_, renderer_->view());
    renderer_->EndFrame();
    SDL_SetRenderTarget(sdl, nullptr);
    drawn_ = true;
}

void SdlRunnerHost::FrameDone(engine::Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) platform_.Quit();
    platform_.Reap();
    Draw(engine);
    if (SDL_Texture* frame = window_.FrameTexture()) {
        SDL_RenderCopy(window_.renderer(), frame, nullptr, nullptr);
        SDL_RenderPresent(window_.renderer());
    }
}

std::optional<std::string> SdlRunnerHost::Screenshot(engine::Engine& engine, const std::filesystem::path& file) {
    Draw(engine);
    return SaveLastFrame(file);
}

std::optional<std::string> SdlRunnerHost::SaveLastFrame(const std::filesystem::path& file) {
    if (!drawn_) return "no frame has been drawn";
    return window_.SavePNG(window_.FrameTexture(), file);
}

}  // namespace velmora::app
