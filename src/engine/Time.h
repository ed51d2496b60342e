#pragma once
#include <cstdint>

namespace engine {

// The clock of the current frame. Front ends inject the frame's duration; headless runs
// use a fixed 1/60 s.
struct Time {
    float deltaTime = 0;     // duration of the current frame, seconds
    double time = 0;         // game time at the start of the current frame
    int64_t frameCount = 0;  // frames run so far, the current one included
};

}  // namespace engine
