#pragma once
#include <stdexcept>
#include <string>

namespace velmora {

// A level-data text that is not valid JSON or holds a value of the wrong kind.
class LevelDataError : public std::runtime_error {
public:
    explicit LevelDataError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace velmora
