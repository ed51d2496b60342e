// The resource-path lookup that content from a pack goes through. Whatever the path, a file
// found lies below the pack or the assets after following links, and the lookup never throws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;

// A pack and the assets with a picture each, a link out of the pack and a file beside both.
struct Tree {
    fs::path root, pack, assets;
    Tree() {
        std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        root = fs::canonical(mkdtemp(pattern.data()));
        pack = root / "pack";
        assets = root / "assets";
        fs::create_directories(pack / "Texture");
        fs::create_directories(assets / "Texture");
        std::ofstream(pack / "Texture" / "a.svg") << "<svg/>";
        std::ofstream(assets / "Texture" / "b.png") << "png";
        std::ofstream(root / "secret.txt") << "secret";
        fs::create_symlink(root / "secret.txt", pack / "Texture" / "out.svg");
        fs::create_symlink(root, pack / "up");
    }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

bool Below(const fs::path& file, const fs::path& root) {
    auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return r == root.end() && f != file.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tree tree;
    static engine::Log log(engine::Log::SilentSink());
    static engine::Resources resources(tree.assets, {tree.pack}, log);
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    for (auto kind : {engine::ResourceKind::Picture, engine::ResourceKind::Language, engine::ResourceKind::Layout}) {
        auto found = resources.Resolve(path, kind);
        if (found && !Below(*found, tree.pack) && !Below(*found, tree.assets)) __builtin_trap();
    }
    return 0;
}
