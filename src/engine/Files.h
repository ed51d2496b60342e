#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole content of a file, byte for byte; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace engine
