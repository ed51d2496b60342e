#pragma once

namespace engine {
class Component;
}

namespace velmora {

// The stamina and the brain points. They change only here: memory and store together, then
// the labels hear of it.
class Counters {
public:
    // owner is the game manager whose engine holds the store and the notifications.
    explicit Counters(const engine::Component& owner) : owner_(owner) {}

    int tili() const { return tili_; }
    int naozi() const { return naozi_; }

    // The configuration's starting values, before the store is read.
    void Configure(int tili, int naozi);
    // Takes up the stored counts; a first run stores the starting values first.
    void Restore();
    // The sum stops at the ends of an int, as a counter read from the store may sit anywhere.
    void ChangeStamina(int by);
    void ChangeBrainPoints(int by);

private:
    const engine::Component& owner_;
    int tili_ = 100;
    int naozi_ = 100;
};

}  // namespace velmora
