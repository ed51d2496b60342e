/*
 * Tracks clip nesting without drawing, asserting that pushes and pops balance within a frame.
 */
#include "frontend/headless/NullRenderer.h"

#include <cassert>

namespace velmora::headless {

void NullRenderer::PushClip(const engine::Quad&) {
    ++counts_.clips;
    ++depth_;
}

void NullRenderer::PopClip() {
    assert(depth_ > 0 && "a clip popped that was never pushed");
    // Keeps the depth from going negative where asserts are compiled out.
    if (depth_ > 0) --depth_;
}

void NullRenderer::EndFrame() { assert(depth_ == 0 && "a frame ended with clips still pushed"); }

}  // namespace velmora::headless
