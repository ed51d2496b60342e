// The layout reader: the fuzzed text as a scene layout file loaded from a scratch assets
// folder, and as a template instantiated from its parsed form, then two frames so that
// the built components start and update.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/Engine.h"
#include "frontend/headless/HeadlessPlatform.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testing_support::TempDir assets;
    static const bool folderMade = fs::create_directories(assets.path() / "Layout");
    (void)folderMade;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A new file each time: the file system writes a file cut short and refilled through to
    // the disk at its closing, which took nine tenths of the time of an input.
    const fs::path file = assets.path() / "Layout" / "Fuzz.layout.json";
    std::error_code ec;
    fs::remove(file, ec);
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));

    engine::Log log(engine::Log::SilentSink());
    velmora::headless::HeadlessPlatform platform("en", {640, 1136});
    engine::EngineOptions options;
    options.assets = assets.path();
    engine::Engine engine(options, log, platform);

    engine.layouts().LoadScene("Layout/Fuzz");
    const nlohmann::json layout = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!layout.is_discarded()) {
        engine::Node& holder = engine.scene().CreateNode("Holder");
        engine.layouts().InstantiateJson(layout, holder, "Prefab/Fuzz");
    }
    engine.RunFrame(1.f / 60);
    engine.RunFrame(1.f / 60);
    return 0;
}
