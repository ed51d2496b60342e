/*
 * Keeps delayed calls, routines and per-frame callbacks in three lists and runs what is due in one
 * Tick per frame, in that order. Entries take their ids from one counter and name an Owner, and
 * they end with it. Cancelling and finishing just set a dead flag; the lists shrink in Sweep, the
 * last step of Tick, so callbacks can start or cancel entries while a list is being walked.
 * Callbacks, routine steps and wait conditions run through the guard.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Component.h"

namespace engine {

namespace {
// Frame durations add up in floating point; a wait of exactly n frames must not slip
// to n + 1 because the sum came out a hair short.
constexpr double kTimeSlack = 1e-5;
}  // namespace

Owner Owner::Of(const Node& n) { return Owner{n.ref(), {}, nullptr}; }

Owner Owner::Of(const Component& c) { return Owner{c.node().ref(), c.token(), &c}; }

// A node owner lasts as long as its node. A component owner also needs its token to lock and still
// hold a component that isn't marked for destruction, so its entries stop before the component is
// freed.
bool Owner::alive() const {
    if (!node.get()) return false;
    if (!tag) return true;
    auto t = component.lock();
    return t && *t && !(*t)->destroyPending();
}

// A component and its node count as different owners: cancelling for the node leaves the entries
// of its components alone.
bool Owner::Same(const Owner& o) const { return tag == o.tag && node == o.node; }

Scheduler::Id Scheduler::Invoke(Owner owner, std::string name, float delay, std::function<void()> fn, float repeat) {
    Id id = next_++;
    // The deadline counts from the start of the current frame: at time 2.0 a delay of 0.5 gives
    // 2.5, and a delay of 0 is due in the next pass to start.
    invokes_.push_back(InvokeEntry{id, std::move(owner), std::move(name), time_.time + delay, repeat, std::move(fn)});
    return id;
}

void Scheduler::CancelInvoke(const Owner& owner, std::string_view name) {
    for (auto& e : invokes_)
        if (e.owner.Same(owner) && e.name == name) e.dead = true;
}

void Scheduler::CancelInvokes(const Owner& owner) {
    for (auto& e : invokes_)
        if (e.owner.Same(owner)) e.dead = true;
}

bool Scheduler::IsInvoking(const Owner& owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.dead && e.owner.Same(owner) && e.name == name && e.owner.alive();
    });
}

Scheduler::Id Scheduler::StartRoutine(Owner owner, Routine routine, std::string name) {
    if (!routine.valid()) return 0;
    Id id = next_++;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = id;
    entry->owner = std::move(owner);
    entry->name = std::move(name);
    entry->routine = std::make_unique<Routine>(std::move(routine));
    // The entry lives on the heap, so e stays valid when the first step starts more routines and
    // the vector grows.
    RoutineEntry* e = entry.get();
    routines_.push_back(std::move(entry));
    Step(*e);
    return id;
}

void Scheduler::StopRoutine(const Owner& owner, std::string_view name) {
    for (auto& e : routines_)
        if (e->owner.Same(owner) && e->name == name) e->dead = true;
}

void Scheduler::StopRoutines(const Owner& owner) {
    for (auto& e : routines_)
        if (e->owner.Same(owner)) e->dead = true;
}

bool Scheduler::IsRunning(Id id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [id](auto& e) { return e->id == id && !e->dead && e->owner.alive(); });
}

Scheduler::Id Scheduler::AddFrameCallback(Owner owner, std::function<void()> fn) {
    Id id = next_++;
    frames_.push_back(FrameEntry{id, std::move(owner), std::move(fn)});
    return id;
}

bool Scheduler::HasFrameCallback(Id id) const {
    return std::any_of(frames_.begin(), frames_.end(),
                       [id](auto& e) { return e.id == id && !e.dead && e.owner.alive(); });
}

void Scheduler::Remove(Id id) {
    for (auto& e : invokes_)
        if (e.id == id) e.dead = true;
    for (auto& e : routines_)
        if (e->id == id) e->dead = true;
    for (auto& e : frames_)
        if (e.id == id) e.dead = true;
}

void Scheduler::Step(RoutineEntry& e) {
    if (e.dead || !e.owner.alive()) {
        e.dead = true;
        return;
    }
    bool ok = guard_.Run([&] { e.routine->Resume(); });
    if (!ok || e.routine->done())
        e.dead = true;
    else
        Arm(e);
}

void Scheduler::Arm(RoutineEntry& e) {
    // Tick skips a routine armed in the current frame: one started in frame 10 resumes in frame 11
    // at the earliest, even with a wait of 0 seconds.
    e.armedFrame = time_.frameCount;
    if (e.routine->wait().kind == Wait::Kind::Seconds) e.due = time_.time + e.routine->wait().seconds;
}

void Scheduler::Tick() {
    const double now = time_.time;
    // Taken before anything runs: a frame callback added by a delayed call or a routine
    // step waits for the next pass like every other entry added during this one.
    std::vector<Id> frames;
    for (auto& e : frames_) frames.push_back(e.id);

    std::vector<std::pair<double, Id>> due;
    for (auto& e : invokes_)
        if (!e.dead && e.due <= now + kTimeSlack) due.emplace_back(e.due, e.id);
    // Equal deadlines fall back on the id, so those calls run in the order they were scheduled.
    std::sort(due.begin(), due.end());
    for (auto& [when, id] : due) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [id = id](auto& e) { return e.id == id; });
        if (it == invokes_.end() || it->dead) continue;
        if (!it->owner.alive()) {
            it->dead = true;
            continue;
        }
        // Runs a copy, because the call may grow invokes_ and so move the stored function.
        std::function<void()> fn = it->fn;
        // The next deadline counts from the last one, not from now, so late frames cause no drift.
        // With due 1.0, repeat 0.5 and now 2.2 it runs once and moves to 1.5, then catches up one
        // run per frame.
        if (it->repeat > 0)
            it->due += it->repeat;
        else
            it->dead = true;
        guard_.Run(fn);
    }

    std::vector<RoutineEntry*> routines;
    for (auto& e : routines_) routines.push_back(e.get());
    for (RoutineEntry* e : routines) {
        if (e->dead || e->armedFrame == time_.frameCount) continue;
        // A condition may touch its owner; never poll it for a destroyed one.
        if (!e->owner.alive()) {
            e->dead = true;
            continue;
        }
        const Wait& w = e->routine->wait();
        bool ready = false;
        switch (w.kind) {
            case Wait::Kind::NextFrame:
                ready = true;
                break;
            case Wait::Kind::Seconds:
                ready = now + kTimeSlack >= e->due;
                break;
            case Wait::Kind::Until:
                // If the guard cuts the condition short, ready stays false and it is polled again
                // in the next frame.
                guard_.Run([&] { ready = w.Satisfied(); });
                break;
        }
        if (ready) Step(*e);
    }

    for (Id id : frames) {
        auto it = std::find_if(frames_.begin(), frames_.end(), [id](auto& e) { return e.id == id; });
        if (it == frames_.end() || it->dead) continue;
        if (!it->owner.alive()) {
            it->dead = true;
            continue;
        }
        std::function<void()> fn = it->fn;
        guard_.Run(fn);
    }
    Sweep();
}

void Scheduler::Sweep() {
    std::erase_if(invokes_, [](auto& e) { return e.dead || !e.owner.alive(); });
    std::erase_if(routines_, [](auto& e) { return e->dead || !e->owner.alive(); });
    std::erase_if(frames_, [](auto& e) { return e.dead || !e.owner.alive(); });
}

// Can lie in the past while a repeating call catches up. Owners are not checked, so an entry whose
// owner is gone counts until the next Sweep.
std::optional<double> Scheduler::NextDeadline() const {
    std::optional<double> best;
    auto take = [&](double t) { best = best ? std::min(*best, t) : t; };
    for (auto& e : invokes_)
        if (!e.dead) take(e.due);
    for (auto& e : routines_)
        if (!e->dead && e->routine->wait().kind == Wait::Kind::Seconds) take(e->due);
    return best;
}

// Routines waiting on seconds are left out, as NextDeadline covers them.
bool Scheduler::HasFrameWork() const {
    if (std::any_of(frames_.begin(), frames_.end(), [](auto& e) { return !e.dead; })) return true;
    return std::any_of(routines_.begin(), routines_.end(),
                       [](auto& e) { return !e->dead && e->routine->wait().kind != Wait::Kind::Seconds; });
}

}  // namespace engine
