#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace velmora {

// A typed notification: screens subscribe with themselves as the owner, so one that is
// gone is skipped (and dropped) instead of called. Subscribers run in subscription order.
template <class... Args>
class Notification {
public:
    void Subscribe(engine::Component& owner, std::function<void(Args...)> fn) {
        subscribers_.push_back({engine::Ref<engine::Component>(&owner), std::move(fn)});
    }

    void Emit(Args... args) {
        // A subscriber may subscribe another while this runs; only the ones here now are called.
        std::vector<Subscriber> now = subscribers_;
        for (const Subscriber& s : now)
            if (s.owner.get()) s.fn(args...);
        std::erase_if(subscribers_, [](const Subscriber& s) { return !s.owner.get(); });
    }

private:
    struct Subscriber {
        engine::Ref<engine::Component> owner;
        std::function<void(Args...)> fn;
    };
    std::vector<Subscriber> subscribers_;
};

// What the game tells the screens: the game manager of its moves, the question screen of
// the section title it shows. They live as long as the engine, as the title label does.
struct GameEvents {
    Notification<> sectionChanged;     // the current section is another one
    Notification<> stageChanged;       // the current chapter is another one
    Notification<> fileEntered;        // play moved on into another file (and at the start)
    Notification<> chapterEntered;     // play moved on into another chapter (and at the start)
    Notification<> sectionSolved;      // the current section was solved for the first time
    Notification<bool> soundSwitched;  // the sound switch was pressed; true when it is on now
    Notification<int> staminaChanged;      // the stamina count is this now
    Notification<int> brainPointsChanged;  // the brain points are this now
    Notification<> titleChanged;           // the question screen shows a new section title
    // A language switch's reload puts back the mark the player had set on the puzzle
    // picture, where it was in the picture's own frame.
    Notification<engine::Vec2> markKept;
};

}  // namespace velmora
