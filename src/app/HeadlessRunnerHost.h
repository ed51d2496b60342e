#pragma once
#include "app/RunnerHost.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "frontend/headless/HeadlessPlatform.h"
#include "frontend/headless/NullRenderer.h"

namespace velmora::app {

// The runner's host for scripted runs without a window: the platform keeps the record,
// and every frame goes through the drawing pass into a renderer that draws nothing, so
// scripts exercise the same path a window does; there is nothing to capture.
class HeadlessRunnerHost : public RunnerHost {
public:
    explicit HeadlessRunnerHost(headless::HeadlessPlatform& platform) : platform_(platform) {}

    std::vector<std::string> opened() const override { return platform_.opened(); }
    void ResetQuit() override { platform_.ResetQuit(); }
    std::optional<std::string> Screenshot(engine::Engine&, const std::filesystem::path&) override {
        return "the headless front end draws nothing";
    }
    void FrameDone(engine::Engine& engine) override {
        renderer_.BeginFrame();
        engine::DrawScene(engine.scene(), renderer_);
        renderer_.EndFrame();
    }
    const headless::NullRenderer& renderer() const { return renderer_; }

private:
    headless::HeadlessPlatform& platform_;
    headless::NullRenderer renderer_;
};

}  // namespace velmora::app
