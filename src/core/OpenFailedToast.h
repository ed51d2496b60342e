#pragma once
#include "engine/Component.h"

namespace velmora {

// The language files' key of the toast saying that a page did not open.
inline constexpr const char* kOpenFailedToastKey = "toast_open_failed";

// From now on, while `owner` lives, an address the platform could not open (no browser, no
// program to start one, that program failing) is said to the player in a toast, in the
// interface's language, instead of nothing happening at all.
void ToastFailedOpens(engine::Component& owner);

}  // namespace velmora
