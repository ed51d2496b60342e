/*
 * Hands the store page's address to the platform of the owner's engine, for both Comment and
 * GoWeb.
 */
#include "core/Links.h"

#include "engine/Component.h"
#include "engine/Engine.h"

namespace velmora {

void Links::Share() {}

void Links::Comment() {
    owner_.engine().platform().OpenURL(storePage);
    owner_.engine().log().Debug("这里是安卓设备");
}

void Links::GoWeb() { owner_.engine().platform().OpenURL(storePage); }

}  // namespace velmora
