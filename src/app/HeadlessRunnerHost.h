#pragma once
#include "app/RunnerHost.h"
#include "frontend/headless/HeadlessPlatform.h"

namespace velmora::app {

// The runner's host for scripted runs without a window: the platform keeps the record,
// and there is no frame to present or capture.
class HeadlessRunnerHost : public RunnerHost {
public:
    explicit HeadlessRunnerHost(headless::HeadlessPlatform& platform) : platform_(platform) {}

    std::vector<std::string> opened() const override { return platform_.opened(); }
    void ResetQuit() override { platform_.ResetQuit(); }
    std::optional<std::string> Screenshot(engine::Engine&, const std::filesystem::path&) override {
        return "the headless front end draws nothing";
    }
    void FrameDone(engine::Engine&) override {}

private:
    headless::HeadlessPlatform& platform_;
};

}  // namespace velmora::app
