#include "frontend/sdl/drawing/RasterWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "frontend/sdl/drawing/PictureRaster.h"
#include "frontend/sdl/drawing/PictureStore.h"

namespace velmora::sdl {

struct RasterWorker::State {
    struct Job {
        Key key;
        std::filesystem::path file;
    };

    // SDL shares one pixel-format record among all surfaces of a format, counted and freed
    // under a spin lock of its own. The formats a raster passes through are made here, before
    // the thread starts, and held until it ends: no record is then made or freed while both
    // threads use it, and ThreadSanitizer, which cannot see SDL's lock, sees none either.
    struct FormatFree {
        void operator()(SDL_PixelFormat* f) const { SDL_FreeFormat(f); }
    };
    std::unique_ptr<SDL_PixelFormat, FormatFree> rasterFormat{SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32)};
    std::unique_ptr<SDL_PixelFormat, FormatFree> drawingFormat{SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)};

    std::shared_ptr<RasterStore> store;
    Uint32 readyEvent = 0;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> jobs;
    std::vector<Done> done;
    std::set<Key> requested;  // queued or being made
    std::vector<std::string> storeErrors;
    bool busy = false, stopping = false, pruned = false;
    std::thread thread;

    void Run();
    // A raster made: kept in the store, then made ready for drawing.
    Done Finish(const Job& job, SurfacePtr surface, std::string& storeError);
    void PushReady() const;
};

RasterWorker::RasterWorker(std::shared_ptr<RasterStore> store, bool thread, engine::Log& log)
    : log_(log), state_(std::make_shared<State>()) {
    readyEvent_ = SDL_RegisterEvents(1);
    if (readyEvent_ == static_cast<Uint32>(-1)) readyEvent_ = 0;
    state_->store = std::move(store);
    state_->readyEvent = readyEvent_;
    if (thread) state_->thread = std::thread([s = state_] { s->Run(); });
}

RasterWorker::~RasterWorker() {
    bool busy;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->jobs.clear();
        busy = state_->busy;
    }
    state_->wake.notify_all();
    if (!state_->thread.joinable()) return;
    if (busy) {
        log_.Debug("a raster under way is left to finish on its own");
        state_->thread.detach();
    } else
        state_->thread.join();
}

bool RasterWorker::threaded() const { return state_->thread.joinable(); }

void RasterWorker::Request(const Key& key, const std::filesystem::path& file) {
    State& w = *state_;
    {
        std::lock_guard lock(w.mutex);
        if (w.requested.count(key)) return;
        for (auto it = w.jobs.begin(); it != w.jobs.end();)
            if (it->key.first == key.first) {
                w.requested.erase(it->key);
                it = w.jobs.erase(it);
            } else {
                ++it;
            }
        w.requested.insert(key);
        w.jobs.push_back({key, file});
    }
    w.wake.notify_one();
}

void RasterWorker::State::Run() {
    // The folder is pruned at the window's start, aside (KeptFoldersPruner): the first raster
    // waits for no walk of it.
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !jobs.empty(); });
        if (stopping) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        lock.unlock();
        SurfacePtr surface = RasteriseSvgFile(job.file, job.key.second);
        {
            // The worker went while this was made (the game is leaving and did not wait):
            // nothing more is wanted of it, and SDL may be gone.
            std::lock_guard stop(mutex);
            if (stopping) {
                busy = false;
                return;
            }
        }
        std::string storeError;
        Done made = Finish(job, std::move(surface), storeError);
        lock.lock();
        busy = false;
        if (stopping) return;
        if (!storeError.empty()) storeErrors.push_back(storeError);
        done.push_back(std::move(made));
        idle.notify_all();
        PushReady();
    }
}

RasterWorker::Done RasterWorker::State::Finish(const Job& job, SurfacePtr surface, std::string& storeError) {
    Done made{job.key, std::move(surface), false, {}};
    if (!made.surface) made.error = SDL_GetError();
    // Made ready for drawing here, so the frame that takes it (and the next run's) only
    // uploads it.
    if (made.surface) {
        made.surface = ForDrawing(std::move(made.surface));
        made.opaque = IsOpaque(made.surface.get());
    }
    if (made.surface && store)
        storeError = PictureStore::Keep(*store, job.file, job.key.second, made.surface.get(), made.opaque);
    return made;
}

void RasterWorker::State::PushReady() const {
    if (!readyEvent) return;
    SDL_Event e{};
    e.type = readyEvent;
    SDL_PushEvent(&e);
}

bool RasterWorker::Slice(std::chrono::steady_clock::duration budget) {
    if (threaded()) return false;
    State& w = *state_;
    // Only this thread touches the jobs: the lock is for the functions shared with the thread.
    std::unique_lock lock(w.mutex);
    if (w.jobs.empty()) return false;
    if (!w.pruned && w.store) {
        w.pruned = true;
        w.store->Prune();
    }
    // A raster of an SVG cannot be cut short: the budget only says whether another follows.
    const auto end = std::chrono::steady_clock::now() + budget;
    bool made = false;
    while (!w.jobs.empty() && (!made || std::chrono::steady_clock::now() < end)) {
        State::Job job = std::move(w.jobs.front());
        w.jobs.pop_front();
        lock.unlock();
        std::string storeError;
        Done done = w.Finish(job, RasteriseSvgFile(job.file, job.key.second), storeError);
        lock.lock();
        if (!storeError.empty()) w.storeErrors.push_back(storeError);
        w.done.push_back(std::move(done));
        made = true;
    }
    lock.unlock();
    w.PushReady();
    return made;
}

void RasterWorker::Wait() {
    if (!threaded()) Slice(std::chrono::hours(1));
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return state_->jobs.empty() && !state_->busy; });
}

bool RasterWorker::Take(std::vector<Done>& done, std::vector<std::string>& storeErrors) {
    std::lock_guard lock(state_->mutex);
    if (state_->done.empty() && state_->storeErrors.empty()) return false;
    done.swap(state_->done);
    storeErrors.swap(state_->storeErrors);
    for (const auto& d : done) state_->requested.erase(d.key);
    return true;
}

bool RasterWorker::pending() const {
    std::lock_guard lock(state_->mutex);
    return !state_->requested.empty();
}

}  // namespace velmora::sdl
