/*
 * Moves numbers of nodes and widgets from their present value to a target over game time. The
 * static makers on Tween read the starting value, wrap the write in a callback and hand both to
 * Tweens::Start, which stores an entry and returns a handle holding its id. Tick then eases,
 * writes and completes the entries once per pass. Ending a tween only marks its entry dead; the
 * end of Tick erases it, so callbacks may start or kill tweens while the pass is running.
 */
#include "engine/Tween.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace engine {

namespace {
// Frame durations add up in floating point; a tween of exactly n frames ends in the n-th.
constexpr double kTweenSlack = 1e-5;

Tweens& TweensOf(const Component& c) { return c.engine().tweens(); }
Tweens& TweensOf(const Node& n) { return n.scene().engine().tweens(); }
}  // namespace

// Input outside 0 to 1 is clamped first. At t = 0.5 OutQuad is already at 0.75; InOutQuad gives
// 0.125 at 0.25 and 0.875 at 0.75, its two halves meeting at 0.5.
float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

// The start is the fill at the time of the call. An earlier tween on the same image is not
// stopped: both write in each pass, and the later entry has the last word.
Tween Tween::Fill(Image& image, float target, float duration) {
    Ref<Image> ref(&image);
    return TweensOf(image).Start(Owner::Of(image), {image.fillAmount}, {target}, duration,
                                 [ref](const Tweens::Value& v) {
                                     if (Image* i = ref.get()) i->fillAmount = v[0];
                                 });
}

Tween Tween::Size(Node& node, Vec2 target, float duration) {
    NodeRef ref = node.ref();
    return TweensOf(node).Start(Owner::Of(node), {node.rect().w, node.rect().h}, {target.x, target.y}, duration,
                                [ref](const Tweens::Value& v) {
                                    if (Node* n = ref.get()) {
                                        n->rect().w = v[0];
                                        n->rect().h = v[1];
                                    }
                                });
}

// Writes x alone, so a LocalY tween with its own ease can run on the same node.
Tween Tween::LocalX(Node& node, float target, float duration) {
    NodeRef ref = node.ref();
    return TweensOf(node).Start(Owner::Of(node), {node.rect().x}, {target}, duration, [ref](const Tweens::Value& v) {
        if (Node* n = ref.get()) n->rect().x = v[0];
    });
}

Tween Tween::LocalY(Node& node, float target, float duration) {
    NodeRef ref = node.ref();
    return TweensOf(node).Start(Owner::Of(node), {node.rect().y}, {target}, duration, [ref](const Tweens::Value& v) {
        if (Node* n = ref.get()) n->rect().y = v[0];
    });
}

// Alpha is the fourth channel, so a target with another alpha also fades the graphic.
Tween Tween::Colour(Graphic& graphic, Color target, float duration) {
    Ref<Graphic> ref(&graphic);
    const Color& c = graphic.color;
    return TweensOf(graphic).Start(Owner::Of(graphic), {c.r, c.g, c.b, c.a}, {target.r, target.g, target.b, target.a},
                                   duration, [ref](const Tweens::Value& v) {
                                       if (Graphic* g = ref.get()) g->color = {v[0], v[1], v[2], v[3]};
                                   });
}

// The setter is first called in a Tick, not here.
Tween Tween::Value(Node& owner, float from, float to, float duration, std::function<void(float)> set) {
    return TweensOf(owner).Start(Owner::Of(owner), {from}, {to}, duration,
                                 [set = std::move(set)](const Tweens::Value& v) { set(v[0]); });
}

Tween Tween::Alpha(CanvasGroup& group, float target, float duration) {
    Ref<CanvasGroup> ref(&group);
    return TweensOf(group).Start(Owner::Of(group), {group.alpha}, {target}, duration, [ref](const Tweens::Value& v) {
        if (CanvasGroup* g = ref.get()) g->alpha = v[0];
    });
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* e = tweens_ ? tweens_->Find(id_) : nullptr) e->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* e = tweens_ ? tweens_->Find(id_) : nullptr) e->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill() {
    if (tweens_) tweens_->Kill(id_);
}

bool Tween::active() const { return tweens_ && tweens_->IsActive(id_); }

Tween Tweens::Start(Owner owner, Value from, Value to, float duration, Apply apply) {
    auto e = std::make_unique<Entry>();
    e->id = next_++;
    e->owner = std::move(owner);
    e->from = from;
    e->to = to;
    // A tween started by a completion begins where the finished one ended: if that was 1.50 and
    // the frame's time is 1.52, it already has 0.02 s behind it.
    e->start = chainStart_ ? *chainStart_ : time_.time;
    // A negative duration becomes zero, which finishes at the first Tick that reaches the entry.
    e->duration = std::max(0.f, duration);
    e->apply = std::move(apply);
    Tween handle(this, e->id);
    entries_.push_back(std::move(e));
    return handle;
}

// The pointer survives growth of entries_, since each entry has its own allocation, but not the
// erase that ends Tick.
Tweens::Entry* Tweens::Find(Tween::Id id) {
    for (auto& e : entries_)
        if (e->id == id && !e->dead) return e.get();
    return nullptr;
}

void Tweens::Kill(Tween::Id id) {
    if (Entry* e = Find(id)) e->dead = true;
}

void Tweens::KillAll(const Owner& owner) {
    for (auto& e : entries_)
        if (e->owner.Same(owner)) e->dead = true;
}

// Asks the owner too, because an entry is not marked dead until a Tick finds its owner gone;
// empty() still counts such an entry.
bool Tweens::IsActive(Tween::Id id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](auto& e) { return e->id == id && !e->dead && e->owner.alive(); });
}

bool Tweens::empty() const {
    return std::none_of(entries_.begin(), entries_.end(), [](auto& e) { return !e->dead; });
}

void Tweens::Tick() {
    const double now = time_.time;
    // By index: a completion may start tweens, which run in this same pass from where the
    // finished one ended.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->dead) continue;
        if (!e->owner.alive()) {
            e->dead = true;
            continue;
        }
        const double elapsed = now - e->start;
        const bool done = elapsed + kTweenSlack >= e->duration;
        const float t = done || e->duration <= 0 ? 1.f : static_cast<float>(elapsed / e->duration);
        const float k = EaseValue(e->ease, t);
        Value v;
        // Slots a maker left out are zero at both ends and stay zero.
        for (size_t j = 0; j < v.size(); ++j) v[j] = e->from[j] + (e->to[j] - e->from[j]) * k;
        // Lands on the exact target, without the rounding of the interpolation.
        if (done) v = e->to;
        Apply apply = e->apply;
        guard_.Run([&] { apply(v); });
        if (!done) continue;
        // entries_ may grow in the completion; keep what the entry's pointer gives first.
        e->dead = true;
        // Taken from the tween's own start, not from now, so a late frame adds no drift to a
        // chain.
        const double end = e->start + e->duration;
        std::function<void()> complete = std::move(e->onComplete);
        if (complete) {
            const double* outer = chainStart_;
            chainStart_ = &end;
            guard_.Run(complete);
            chainStart_ = outer;
        }
    }
    std::erase_if(entries_, [](auto& e) { return e->dead || !e->owner.alive(); });
}

}  // namespace engine
