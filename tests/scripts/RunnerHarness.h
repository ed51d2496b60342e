#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/RunnerHost.h"
#include "engine/Component.h"
#include "engine/HostActivity.h"
#include "engine/Platform.h"
#include "support/TempDir.h"

namespace velmora::testing {

// A component of the runner fixture scene: counts what reaches it so that scripts can
// see clicks, frames and keys in `dump Probe`.
class RunnerProbe : public engine::Component {
    ENGINE_COMPONENT(RunnerProbe)
public:
    int count = 0;  // kept in the store under "count", so it survives a restart
    int other = 0;
    int frames = 0;
    float dt = 0;      // duration of the last frame
    std::string keys;  // every key pressed so far, space-separated

    static void Describe(engine::Bindings& b);
    void Awake() override;
    void Update() override;
    void DumpFields(nlohmann::json& out) const override;

    void Bump();
    void BumpOther();
    void Quit();
    void Open();
    void Fail();
};

// The host fixture's stand-in for the game's advertising bridge: its methods call the host
// activity as the bridge will, and it is the receiving object of the host's messages.
class HostProbe : public engine::Component {
    ENGINE_COMPONENT(HostProbe)
public:
    int rewards = 0;
    int64_t rewardFrame = 0;  // the frame the last reward arrived in
    std::string said;         // the text of the last Say message

    static void Describe(engine::Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

    void AskVideo();  // names this node as the receiver, then asks for a rewarded video
    void Toast();
    void Sizes();  // whole numbers, a decimal and a text
    void TestBackCall();
    void Say(const std::string& text);
};

using testing_support::TempDir;

std::filesystem::path FixtureAssets();  // the runner's own tiny scene
std::filesystem::path GameAssets();     // the game's real assets
std::filesystem::path HostAssets();     // a scene with a HostProbe on the node "Ads"

struct ScriptResult {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output, one entry a line
    std::string errors;              // the runner's error stream
};

// Runs a script in this process through the script runner, on a fresh data folder
// unless one is given, with the probe registered and the game's log kept quiet.
ScriptResult RunScript(const std::filesystem::path& assets, const std::string& script,
                       const std::filesystem::path& dataDir = {});
// The same on a front end's platform and runner host instead of the headless ones.
ScriptResult RunScriptOn(engine::Platform& platform, app::RunnerHost& host, const std::filesystem::path& assets,
                         const std::string& script, const std::filesystem::path& dataDir = {});
// The same with level packs (`--pack`), the host activity's calls recorded.
ScriptResult RunScriptWithPacks(const std::filesystem::path& assets, std::vector<std::filesystem::path> packs,
                                const std::string& script);
// The same with the engine talking to `hostActivity`, which outlives the run's restarts.
ScriptResult RunScriptWithHost(engine::HostActivity& hostActivity, const std::filesystem::path& assets,
                               const std::string& script);
// The same with standard output going to `out`; `lines` stays empty.
ScriptResult RunScriptTo(std::ostream& out, const std::filesystem::path& assets, const std::string& script);

}  // namespace velmora::testing
