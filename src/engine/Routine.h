#pragma once
#include "engine/Coroutine.h"
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Something a routine can wait for that finishes on its own (an asynchronous read).
class Pending {
public:
    virtual ~Pending() = default;
    virtual bool isDone() const = 0;
};

// What a suspended routine waits for. Seconds are game time, measured from the frame in
// which the wait began; the scheduler turns them into a deadline.
struct Wait {
    enum class Kind { NextFrame, Seconds, Until };
    Kind kind = Kind::NextFrame;
    float seconds = 0;
    std::function<bool()> until;
    const Pending* pending = nullptr;
    bool Satisfied() const { return pending ? pending->isDone() : (!until || until()); }
};

struct WaitSeconds {
    float seconds;
};
struct NextFrame {};
// Waits until the pending operation is done; the routine must keep it alive meanwhile
// (hold its shared_ptr in a local).
struct WaitFor {
    const Pending& pending;
};
// Waits until the condition holds. Must be a named local (`WaitUntil ready{...};
// co_await ready;`): g++ 12 destroys a non-trivial temporary inside co_await twice, so the
// temporary form does not compile.
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        co::suspend_always await_transform(WaitSeconds w) {
            wait = Wait{Wait::Kind::Seconds, w.seconds, {}, nullptr};
            return {};
        }
        co::suspend_always await_transform(NextFrame) {
            wait = Wait{};
            return {};
        }
        co::suspend_always await_transform(WaitFor w) {
            wait = Wait{Wait::Kind::Until, 0, {}, &w.pending};
            return {};
        }
        co::suspend_always await_transform(WaitUntil& w) {
            wait = Wait{Wait::Kind::Until, 0, w.condition, nullptr};
            return {};
        }
        void await_transform(WaitUntil&&) = delete;
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    // Runs the body up to its next wait; an exception of the body is rethrown here.
    void Resume() {
        if (done()) return;
        h_.resume();
        if (h_.promise().error) std::rethrow_exception(std::exchange(h_.promise().error, nullptr));
    }
    const Wait& wait() const { return h_.promise().wait; }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

}  // namespace engine
