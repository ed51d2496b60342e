/*
 * Keeps two counts in memory and in the prefs store; a change is written through before its new
 * value is announced. Configure has to come before Restore, which seeds a fresh store from the
 * fields and then reloads them from it.
 */
#include "core/Counters.h"

#include <limits>

#include "core/GameServices.h"
#include "core/PersonData.h"
#include "engine/Engine.h"

namespace velmora {

namespace {
int SaturatingAdd(int count, int by) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Compared before adding, as signed overflow is undefined: with count at kMax - 3 and by 5,
    // the sum is never formed.
    if (by > 0 && count > kMax - by) return kMax;
    if (by < 0 && count < kMin - by) return kMin;
    return count + by;
}
}  // namespace

void Counters::Configure(int tili, int naozi) {
    tili_ = tili;
    naozi_ = naozi;
}

void Counters::Restore() {
    engine::Prefs& prefs = owner_.engine().prefs();
    // A flag of its own marks the first run, so a count stored as 0 stays 0.
    if (prefs.GetInt(PersonData::countersSeeded) == 0) {
        prefs.SetInt(PersonData::countersSeeded, 1);
        prefs.SetInt(PersonData::stamina, tili_);
        prefs.SetInt(PersonData::brainPoints, naozi_);
    }
    tili_ = prefs.GetInt(PersonData::stamina);
    naozi_ = prefs.GetInt(PersonData::brainPoints);
}

void Counters::ChangeStamina(int by) {
    tili_ = SaturatingAdd(tili_, by);
    owner_.engine().prefs().SetInt(PersonData::stamina, tili_);
    GameServices::Of(owner_.engine()).events.staminaChanged.Emit(tili_);
}

void Counters::ChangeBrainPoints(int by) {
    naozi_ = SaturatingAdd(naozi_, by);
    owner_.engine().prefs().SetInt(PersonData::brainPoints, naozi_);
    GameServices::Of(owner_.engine()).events.brainPointsChanged.Emit(naozi_);
}

}  // namespace velmora
