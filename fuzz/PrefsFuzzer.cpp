// The store's reader: the fuzzed bytes as prefs.json in a scratch folder, loaded by a new
// store. An unreadable file is moved aside, so the folder is emptied after each input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "Expand.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testing_support::TempDir folder;
    const fs::path file = folder.path() / "prefs.json";
    const std::string text = fuzz::Expand(data, size);
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));

    {
        engine::Log log(engine::Log::SilentSink());
        engine::Prefs prefs(file, log);
        (void)prefs.ToJson().dump();
    }

    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.path(), ec)) fs::remove_all(entry.path(), ec);
    return 0;
}
