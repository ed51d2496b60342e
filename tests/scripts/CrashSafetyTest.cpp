#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "scripts/RunnerHarness.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Starts the built game on a script file, its output thrown away.
pid_t Launch(const fs::path& script, const fs::path& dataDir) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int devnull = open("/dev/null", O_WRONLY);
    int in = open(script.c_str(), O_RDONLY);
    if (devnull < 0 || in < 0) _exit(127);
    dup2(in, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    std::string assets = GameAssets().string(), data = dataDir.string();
    execl(VELMORA_BINARY, VELMORA_BINARY, "--headless", "--script", script.c_str(), "--data-dir", data.c_str(),
          "--assets", assets.c_str(), "--seed", "1", static_cast<char*>(nullptr));
    _exit(127);
}

// Copies of the game still running when the test ends, for whatever reason, are killed, so
// none outlives the test and writes into its removed folder.
struct Running {
    std::array<pid_t, 2> pids{};
    ~Running() {
        for (pid_t pid : pids)
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
    }
};

// Two copies of the game on one data folder, each saving every frame, killed at random
// moments: after every kill the store still parses and nothing was ever moved aside.
TEST(CrashSafety, KilledWhileSavingEveryFrameWithTwoInstancesTheStoreStaysWhole) {
    TempDir dir;
    const fs::path data = dir.path() / "data", script = dir.path() / "save.txt";
    {
        std::ofstream out(script);
        for (int i = 0; i < 20000; ++i) out << "invoke Canvas/GameManager Save\nframes 1\n";
    }
    std::mt19937 random(20261223);
    Running copies;
    auto& running = copies.pids;
    running = {Launch(script, data), Launch(script, data)};
    // The kills must land in play, not before the first save (a sanitizer build starts slowly).
    for (int i = 0; i < 1000 && !fs::exists(data / "prefs.json"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(data / "prefs.json"));
    int kills = 0, parsed = 0;
    for (; kills < 200; ++kills) {
        size_t which = random() % running.size();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        kill(running[which], SIGKILL);
        int status = 0;
        waitpid(running[which], &status, 0);
        // A copy that ended on its own before the kill proves nothing about this moment.
        if (WIFSIGNALED(status)) {
            std::ifstream in(data / "prefs.json");
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                auto doc = nlohmann::json::parse(text.str(), nullptr, false);
                ASSERT_TRUE(doc.is_object()) << "after kill " << kills << ": " << text.str();
                ++parsed;
            }
        }
        for (const auto& entry : fs::directory_iterator(data))
            ASSERT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos)
                << "after kill " << kills << ": " << entry.path().filename();
        running[which] = Launch(script, data);
    }
    // Most kills must land while the store exists, or the test showed nothing.
    EXPECT_GT(parsed, 150);
}

}  // namespace
}  // namespace velmora::testing
