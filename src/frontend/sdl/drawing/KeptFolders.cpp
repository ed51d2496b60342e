#include "frontend/sdl/drawing/KeptFolders.h"

#include <pthread.h>
#include <sched.h>

#include <system_error>

#include "frontend/sdl/drawing/RasterStore.h"

namespace velmora::sdl {

KeptFoldersPruner::KeptFoldersPruner(std::filesystem::path cache, std::chrono::milliseconds budget) {
#ifndef __EMSCRIPTEN__
    if (cache.empty()) return;
    // Without a thread to spare, the folders wait for the next write's pruning.
    try {
        thread_ = std::thread([this, cache = std::move(cache), budget] {
        // Idle priority: the game's start, on however few cores, never waits for this.
        sched_param idle{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
        const PruneBound bound{std::chrono::steady_clock::now() + budget, &stop_};
        for (const KeptFolder& kept : kKeptFolders) {
            if (bound.over()) return;
            RasterStore(cache / kept.name, kept.limit).Prune(bound);
        }
    });
    } catch (const std::system_error&) {
    }
#else
    (void)cache, (void)budget;
#endif
}

KeptFoldersPruner::~KeptFoldersPruner() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace velmora::sdl
