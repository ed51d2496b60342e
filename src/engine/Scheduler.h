#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Guard.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

// Who a scheduled entry belongs to: a node, or a component on it. The entry is skipped and
// dropped once its owner is gone.
struct Owner {
    NodeRef node;
    std::weak_ptr<Component*> component;
    const Component* tag = nullptr;  // identity for cancelling by name

    static Owner Of(const Node& n);
    static Owner Of(const Component& c);
    bool alive() const;
    bool Same(const Owner& o) const;
};

class Scheduler {
public:
    using Id = uint64_t;

    Scheduler(const Time& time, Guard& guard) : time_(time), guard_(guard) {}

    // Delayed call: runs once the game time has advanced by delay seconds (repeating every
    // `repeat` seconds after that when repeat > 0).
    Id Invoke(Owner owner, std::string name, float delay, std::function<void()> fn, float repeat = 0);
    void CancelInvoke(const Owner& owner, std::string_view name);
    void CancelInvokes(const Owner& owner);
    bool IsInvoking(const Owner& owner, std::string_view name) const;

    // Starts a routine: its first step runs now, inside the guard.
    Id StartRoutine(Owner owner, Routine routine, std::string name = {});
    void StopRoutine(const Owner& owner, std::string_view name);
    void StopRoutines(const Owner& owner);
    bool IsRunning(Id id) const;

    // Runs fn once per frame, after the updates, until removed or its owner is gone.
    Id AddFrameCallback(Owner owner, std::function<void()> fn);
    bool HasFrameCallback(Id id) const;
    void Remove(Id id);

    // One pass per frame, after the updates: due delayed calls in deadline order, routines
    // whose wait is over, frame callbacks. Entries added during the pass wait for the next.
    void Tick();
    // The earliest deadline of a delayed call or waiting routine (for a front end that
    // sleeps until something is due); nullopt when nothing waits on time.
    std::optional<double> NextDeadline() const;
    bool HasFrameWork() const;  // routines waiting per frame or frame callbacks

    size_t size() const { return invokes_.size() + routines_.size() + frames_.size(); }

private:
    struct InvokeEntry {
        Id id;
        Owner owner;
        std::string name;
        double due;
        float repeat;
        std::function<void()> fn;
        bool dead = false;
    };
    struct RoutineEntry {
        Id id;
        Owner owner;
        std::string name;
        std::unique_ptr<Routine> routine;
        double due = 0;
        int64_t armedFrame = 0;
        bool dead = false;
    };
    struct FrameEntry {
        Id id;
        Owner owner;
        std::function<void()> fn;
        bool dead = false;
    };
    void Step(RoutineEntry& e);
    void Arm(RoutineEntry& e);
    void Sweep();

    const Time& time_;
    Guard& guard_;
    Id next_ = 1;
    std::vector<InvokeEntry> invokes_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<FrameEntry> frames_;
};

}  // namespace engine
