#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/PanelName.h"

namespace velmora {

// The registered panel is not of the class the caller asked for.
class PanelTypeError : public std::runtime_error {
public:
    PanelTypeError(PanelName name, std::string_view registered, std::string_view wanted)
        : std::runtime_error("panel " + PanelNameToString(name) + " is a " + std::string(registered) + ", not a " +
                             std::string(wanted)) {}
};

}  // namespace velmora
