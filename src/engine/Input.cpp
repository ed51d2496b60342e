/*
 * Translates key and touch phase names and deals out staged input frame by frame. SetTouch queues
 * events per finger, and BeginFrame takes one event from each queue, so a press and a lift that
 * arrive together still show in two successive frames. Keys and scrolls have no such queue: all
 * that was staged is handed over at once.
 */
#include "engine/Input.h"

#include <array>
#include <cctype>
#include <iterator>

namespace engine {

namespace {
struct KeyNameEntry {
    std::string_view name;
    Key key;
};
// Order matters where a key has two names: KeyName returns the first match, so Key::Escape reads
// "Escape", while ParseKey also takes "Back".
constexpr std::array<KeyNameEntry, 10> kNamedKeys{{{"Escape", Key::Escape},
                                                   {"Back", Key::Escape},
                                                   {"Space", Key::Space},
                                                   {"Return", Key::Return},
                                                   {"Left", Key::Left},
                                                   {"Right", Key::Right},
                                                   {"Up", Key::Up},
                                                   {"Down", Key::Down},
                                                   {"Plus", Key::Plus},
                                                   {"Minus", Key::Minus}}};
}  // namespace

std::optional<Key> ParseKey(std::string_view name) {
    if (name.size() == 1) {
        // The character functions are undefined for negative values, which a plain char outside
        // ASCII can have.
        unsigned char ch = static_cast<unsigned char>(name[0]);
        // Either case works: 'c' becomes 'C' - 'A' = 2, two past Key::A. The letters, like the
        // digits, must therefore be consecutive in Key.
        if (std::isalpha(ch)) return static_cast<Key>(static_cast<int>(Key::A) + (std::toupper(ch) - 'A'));
        if (std::isdigit(ch)) return static_cast<Key>(static_cast<int>(Key::Digit0) + (ch - '0'));
        return std::nullopt;
    }
    for (auto& e : kNamedKeys)
        if (e.name == name) return e.key;
    return std::nullopt;
}

// The views point at static storage, so they stay valid after the return.
std::string_view KeyName(Key key) {
    static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const std::string digits = "0123456789";
    int k = static_cast<int>(key);
    // The key's value is used directly as an index, so Key::A must be 0 and the letters must come
    // first in the enum.
    if (key <= Key::Z) return std::string_view(letters).substr(static_cast<size_t>(k), 1);
    if (key <= Key::Digit9)
        return std::string_view(digits).substr(static_cast<size_t>(k - static_cast<int>(Key::Digit0)), 1);
    for (auto& e : kNamedKeys)
        if (e.key == key) return e.name;
    return "?";
}

std::optional<TouchPhase> ParseTouchPhase(std::string_view name) {
    if (name == "began") return TouchPhase::Began;
    if (name == "moved") return TouchPhase::Moved;
    if (name == "stationary") return TouchPhase::Stationary;
    if (name == "ended") return TouchPhase::Ended;
    if (name == "cancelled" || name == "canceled") return TouchPhase::Canceled;
    return std::nullopt;
}

void Input::SetTouch(int fingerId, TouchPhase phase, Vec2 screenPosition) {
    auto& queue = staged_[fingerId];
    // A move after a move not yet handed out only takes it further; the delta of the
    // merged move is then the sum, measured from where the finger was last seen.
    if (phase == TouchPhase::Moved && !queue.empty() && queue.back().phase == TouchPhase::Moved) {
        // With the finger last seen at x = 10, moves to 15 and then 22 leave one event, whose
        // delta becomes 12.
        queue.back().position = screenPosition;
        return;
    }
    queue.push_back(Staged{phase, screenPosition});
}

void Input::BeginFrame() {
    // A lifted finger stays listed for one frame, the one that reports its end, and is dropped
    // here before new events are applied.
    std::erase_if(fingers_, [](auto& kv) {
        return kv.second.phase == TouchPhase::Ended || kv.second.phase == TouchPhase::Canceled;
    });
    for (auto& [id, t] : fingers_) {
        // The default for a finger without an event this frame; the loop below overrides it.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (auto q = staged_.begin(); q != staged_.end();) {
        int id = q->first;
        Staged st = q->second.front();
        q->second.pop_front();
        // A queue is erased once empty, so each one met by the loop has a front.
        q = q->second.empty() ? staged_.erase(q) : std::next(q);
        auto it = fingers_.find(id);
        // A finger not known yet enters with whatever phase its event has, and a second Began
        // restarts a known one. Both start with a zero delta.
        if (it == fingers_.end() || st.phase == TouchPhase::Began) {
            fingers_[id] = Touch{id, st.position, {}, st.phase};
            continue;
        }
        // Must be computed before the position is overwritten.
        it->second.deltaPosition = st.position - it->second.position;
        it->second.position = st.position;
        it->second.phase = st.phase;
    }
    touches_.clear();
    for (auto& [id, t] : fingers_) touches_.push_back(t);
    keys_ = std::move(stagedKeys_);
    // A moved-from container has no specified content; clearing makes sure that staging starts
    // empty.
    stagedKeys_.clear();
    scrolls_ = std::move(stagedScrolls_);
    stagedScrolls_.clear();
}

}  // namespace engine
