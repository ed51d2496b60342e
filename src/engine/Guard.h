#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace engine {

// Runs one callback of the engine (a lifecycle step, a click, a delayed call, a routine
// step ...). An exception ends that callback only: its message goes to the error log as
// it stands and the engine goes on with the next callback.
class Guard {
public:
    explicit Guard(Log& log) : log_(&log) {}

    template <class F>
    bool Run(F&& f) noexcept {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            log_->Error(e.what());
        } catch (...) {
            log_->Error("unknown exception");
        }
        return false;
    }

    Log& log() const { return *log_; }

private:
    Log* log_;
};

}  // namespace engine
