#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "frontend/headless/HeadlessPlatform.h"

namespace testing_support {

// An engine with no assets, no data folder and a silent log, for unit tests.
struct TestEngine {
    engine::Log log{engine::Log::SilentSink()};
    velmora::headless::HeadlessPlatform platform{"en", {640, 1136}};
    engine::Engine engine;

    explicit TestEngine(engine::EngineOptions options = {}) : engine(std::move(options), log, platform) {}

    engine::Scene& scene() { return engine.scene(); }
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }
    // A tap at a screen point given with the origin at the top left, as players see it.
    void Tap(float x, float y) {
        engine::Vec2 p{x, engine.platform().screenSize().y - y};
        engine.input().SetTouch(0, engine::TouchPhase::Began, p);
        engine.RunFrame(1.f / 60);
        engine.input().SetTouch(0, engine::TouchPhase::Ended, p);
        engine.RunFrame(1.f / 60);
    }
};

}  // namespace testing_support
