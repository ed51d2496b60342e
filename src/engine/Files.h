#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole content of a regular file, byte for byte; nullopt when it cannot be read, with
// the reason as an errno value in *error when one is given (EISDIR or EINVAL for a folder
// or a file that is not a regular one, ENOMEM when the text does not fit in memory).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, int* error = nullptr);

}  // namespace engine
