#pragma once
#include "engine/Renderer.h"

namespace velmora::headless {

// Draws nothing; counts what it was asked to draw, for tests and for checking that the
// scripted runs go through the same drawing path as a window would.
class NullRenderer : public engine::Renderer {
public:
    struct Counts {
        int frames = 0, pictures = 0, labels = 0, clips = 0;
    };

    void BeginFrame() override { ++counts_.frames; }
    void DrawPicture(const engine::PictureDraw&) override { ++counts_.pictures; }
    void DrawLabel(const engine::LabelDraw&) override { ++counts_.labels; }
    void PushClip(const engine::Quad&) override;
    void PopClip() override;
    void EndFrame() override;

    const Counts& counts() const { return counts_; }
    int clipDepth() const { return depth_; }

private:
    Counts counts_;
    int depth_ = 0;
};

}  // namespace velmora::headless
