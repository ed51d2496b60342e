#pragma once
#include <stdexcept>

#include "core/PanelName.h"

namespace velmora {

// Asked the registry for a panel that never registered. Only the engine's guard catches
// it, so the operation that asked ends there.
class PanelNotFoundError : public std::runtime_error {
public:
    explicit PanelNotFoundError(PanelName name)
        : std::runtime_error("面板" + PanelNameToString(name) + "不存在"), panel(name) {}
    PanelName panel;
};

}  // namespace velmora
