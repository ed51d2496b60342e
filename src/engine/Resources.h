#pragma once
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/Routine.h"

namespace engine {

// What is asked for decides where it may come from: level data, pictures and language
// files may come from a level pack; layouts, templates, configuration and sounds only from
// the game's own assets.
enum class ResourceKind { LevelData, Picture, Language, Layout, Config, Audio };

// An asynchronous read of a file of the raw-file folder. It completes between frames
// (Resources::CompletePending), never inside the call that asked for it.
class RawRequest : public Pending {
public:
    bool isDone() const override { return done_; }
    bool ok() const { return ok_; }
    const std::string& text() const { return text_; }
    const std::string& error() const { return error_; }

private:
    friend class Resources;
    std::string path_;
    bool done_ = false, ok_ = false;
    std::string text_, error_;
};

class Resources {
public:
    Resources(std::filesystem::path assets, std::vector<std::filesystem::path> packs, Log& log);

    // A resource path such as "Json/StageNum/StageConfig" or "Texture/Image/illust/Stage1_1"
    // to a file: packs first (in the order given) where the kind allows, then the assets;
    // the name as given, then with the kind's extensions. Refused (nullopt): an empty or
    // absolute path, a ".." component, or a file that resolves outside its root.
    std::optional<std::filesystem::path> Resolve(std::string_view resourcePath, ResourceKind kind) const;
    std::optional<std::string> LoadText(std::string_view resourcePath, ResourceKind kind) const;
    bool HasPicture(std::string_view resourcePath) const {
        return Resolve(resourcePath, ResourceKind::Picture).has_value();
    }
    // A layout or template ("Layout/Main", "Prefab/Stage") parsed as JSON; a missing or
    // broken one is logged and gives nullopt.
    std::optional<nlohmann::json> LoadLayout(std::string_view resourcePath) const;

    // The raw-file folder as the game names it when it builds a request path
    // (rawFolderPath() + "/" + name).
    std::string rawFolderPath() const;
    // Requests a file below the raw-file folder by its full path (as built above). A path
    // that leaves the folder fails like a missing file.
    std::shared_ptr<RawRequest> RequestRaw(std::string path);
    // Completes every request made so far (the engine calls this once per frame).
    void CompletePending();
    // Requests waiting, or completed in the last call: whoever asked looks in the frame after.
    bool hasPending() const { return !pending_.empty() || justCompleted_; }

    const std::filesystem::path& assets() const { return assets_; }
    const std::vector<std::filesystem::path>& packs() const { return packs_; }

    // The file below root named by the relative path, if it exists and stays inside root
    // after following links. Exposed for tests and tools.
    static std::optional<std::filesystem::path> Confine(const std::filesystem::path& root, std::string_view relative);

private:
    std::optional<std::filesystem::path> Find(std::string_view resourcePath, ResourceKind kind) const;

    std::filesystem::path assets_;
    std::vector<std::filesystem::path> packs_;
    Log& log_;
    std::deque<std::shared_ptr<RawRequest>> pending_;
    bool justCompleted_ = false;
    // Lookups already made: the assets and packs do not change while the game runs, and a
    // list of a thousand items would otherwise look each picture up on disk again. Bounded,
    // since content can name any number of paths: a full map starts over.
    static constexpr size_t kMaxResolved = 65536;
    mutable std::mutex resolvedMutex_;
    mutable std::map<std::pair<ResourceKind, std::string>, std::optional<std::filesystem::path>, std::less<>> resolved_;
    // Whether a level file or picture (relative below root) may be there, from its folder's
    // names read once: a long index names thousands of files of one folder, and a name the
    // folder does not hold needs no look on disk. A folder that cannot be read (or is huge) is
    // left to the disk.
    bool MayExist(const std::filesystem::path& root, std::string_view relative) const;
    // A root's own path with its links resolved, found once (null while it cannot be).
    const std::filesystem::path* RealRoot(const std::filesystem::path& root) const;
    static std::optional<std::filesystem::path> ConfineTo(const std::filesystem::path& root,
                                                          const std::filesystem::path* realRoot,
                                                          std::string_view relative);
    static constexpr size_t kMaxListings = 1024, kMaxListed = 200000;
    mutable std::mutex listingsMutex_;
    mutable std::map<std::string, std::optional<std::set<std::string, std::less<>>>, std::less<>> listings_;
    mutable std::map<std::filesystem::path, std::filesystem::path> realRoots_;
};

}  // namespace engine
