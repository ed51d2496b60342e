#pragma once
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "frontend/sdl/SdlHandles.h"
#include "frontend/sdl/drawing/RasterStore.h"

namespace velmora::sdl {

// SVG rasters made aside: on a thread of its own, or without one (a browser has none) a job
// at a time in the slices the loop gives. Each made is kept in the store, then made ready
// for drawing, so the frame that takes it only uploads it; an SDL event says one is ready.
class RasterWorker {
public:
    using Key = std::pair<std::string, int>;  // file, raster width
    struct Done {
        Key key;
        SurfacePtr surface;
        bool opaque = false;
        std::string error;  // when surface is null
    };

    // `store` may be null (nothing kept).
    RasterWorker(std::shared_ptr<RasterStore> store, bool thread, engine::Log& log);
    // A raster under way finishes on its own and is dropped; nobody waits for it.
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    // Asks for a raster; one of the same file asked for earlier and not started yet is no
    // longer wanted (a resize).
    void Request(const Key& key, const std::filesystem::path& file);
    // Without a thread: makes the rasters asked for, at least one and more while `budget`
    // lasts. True when it made one.
    bool Slice(std::chrono::steady_clock::duration budget);
    // Until every raster asked for is made.
    void Wait();
    // The rasters made and the store's errors since the last call; false when none.
    bool Take(std::vector<Done>& done, std::vector<std::string>& storeErrors);
    // True while a raster asked for is not taken yet.
    bool pending() const;
    bool threaded() const;
    // The SDL event type pushed when a raster is ready (0 if none could be had).
    Uint32 readyEvent() const { return readyEvent_; }

private:
    Uint32 readyEvent_ = 0;
    engine::Log& log_;
    // Shared with the thread, which may outlive the worker by the one raster it is making
    // when the worker goes (leaving the game does not wait for it).
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace velmora::sdl
