#include "engine/Tween.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace engine {

namespace {
// Frame durations add up in floating point; a move of exactly n frames must end on the
// n-th, not one later because the sum came out a hair short.
constexpr double kTimeSlack = 1e-5;
}  // namespace

float Eased(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

Tween Tween::To(Node& owner, Getter get, Setter set, float to, float duration, Ease ease,
                std::function<void()> onComplete) {
    Engine& engine = owner.scene().engine();
    Scheduler& scheduler = engine.scheduler();
    const Time& time = engine.time();
    struct State {
        float from, to, duration;
        Ease ease;
        int64_t startFrame;
        double elapsed = 0;
        bool done = false;
        Setter set;
        std::function<void()> onComplete;
        Scheduler::Id id = 0;
    };
    auto state = std::make_shared<State>(State{get(), to, std::max(duration, 0.f), ease, time.frameCount, 0, false,
                                               std::move(set), std::move(onComplete)});
    Scheduler* sched = &scheduler;
    state->id = scheduler.AddFrameCallback(Owner::Of(owner), [state, sched, &time] {
        if (state->done || time.frameCount == state->startFrame) return;
        state->elapsed += time.deltaTime;
        bool finished = state->elapsed + kTimeSlack >= state->duration;
        float t = finished ? 1.f : static_cast<float>(state->elapsed / state->duration);
        state->set(finished ? state->to : state->from + (state->to - state->from) * Eased(state->ease, t));
        if (!finished) return;
        state->done = true;
        sched->Remove(state->id);
        if (state->onComplete) state->onComplete();
    });
    Tween tween;
    tween.scheduler_ = &scheduler;
    tween.id_ = state->id;
    return tween;
}

Tween Tween::LocalX(Node& node, float to, float duration, Ease ease, std::function<void()> onComplete) {
    NodeRef ref = node.ref();
    return To(
        node, [&node] { return node.rect().x; },
        [ref](float v) {
            if (Node* n = ref.get()) n->rect().x = v;
        },
        to, duration, ease, std::move(onComplete));
}

Tween Tween::LocalY(Node& node, float to, float duration, Ease ease, std::function<void()> onComplete) {
    NodeRef ref = node.ref();
    return To(
        node, [&node] { return node.rect().y; },
        [ref](float v) {
            if (Node* n = ref.get()) n->rect().y = v;
        },
        to, duration, ease, std::move(onComplete));
}

Tween Tween::Fade(Graphic& graphic, float to, float duration, Ease ease, std::function<void()> onComplete) {
    Ref<Graphic> ref(&graphic);
    return To(
        graphic.node(), [&graphic] { return graphic.color.a; },
        [ref](float v) {
            if (Graphic* g = ref.get()) g->color.a = v;
        },
        to, duration, ease, std::move(onComplete));
}

void Tween::Kill() {
    if (scheduler_) scheduler_->Remove(id_);
    scheduler_ = nullptr;
}

bool Tween::running() const { return scheduler_ && scheduler_->HasFrameCallback(id_); }

}  // namespace engine
