#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/Prefs.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Prefs;

// A game in a child process that saves in a loop, each round as a fresh launch would (so
// the two writers take turns at the lock), until it is killed.
pid_t SpawnWriter(const fs::path& file, int id) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    Log log(Log::SilentSink());
    for (int i = 0;; ++i) {
        Prefs prefs(file, log);
        prefs.SetInt("writer", id);
        prefs.SetInt("round", i);
        // Long enough that a kill often lands inside a write.
        prefs.SetString("note", std::string(1000 + (i % 7) * 3000, static_cast<char>('a' + id)));
        prefs.Flush();
    }
}

struct Writers {
    pid_t pids[2] = {-1, -1};
    void Kill(int i) {
        if (pids[i] <= 0) return;
        ::kill(pids[i], SIGKILL);
        int status = 0;
        ::waitpid(pids[i], &status, 0);
        pids[i] = -1;
    }
    ~Writers() {
        Kill(0);
        Kill(1);
    }
};

// Empty when the folder is as it should be, else what is wrong.
std::string Problem(const fs::path& folder, const fs::path& file) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".bad-") != std::string::npos)
            return "moved aside: " + e.path().filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) return "not an object: " + text.str().substr(0, 80);
    for (const auto& [key, value] : doc.items())
        if (!value.is_number_integer() && !value.is_string()) return "key " + key + " holds " + value.dump();
    return {};
}

TEST(PrefsStress, TwoWritersKilledAtRandomNeverTearTheFile) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    Writers writers;
    for (int i = 0; i < 2; ++i) writers.pids[i] = SpawnWriter(file, i);
    ASSERT_GT(writers.pids[0], 0);
    ASSERT_GT(writers.pids[1], 0);
    for (int kill = 0; kill < 200; ++kill) {
        ::usleep(200 + random() % 2000);
        const int victim = static_cast<int>(random() % 2);
        writers.Kill(victim);
        const std::string problem = Problem(dir.path(), file);
        ASSERT_EQ(problem, "") << "after kill " << kill;
        writers.pids[victim] = SpawnWriter(file, victim);
        ASSERT_GT(writers.pids[victim], 0);
    }
    writers.Kill(0);
    writers.Kill(1);
    ASSERT_EQ(Problem(dir.path(), file), "");

    // Both are gone, so the lock is free again and the progress is there.
    std::vector<std::string> warnings;
    Log log([&](engine::LogLevel, std::string_view msg) { warnings.emplace_back(msg); });
    Prefs prefs(file, log);
    EXPECT_FALSE(prefs.readOnly());
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(prefs.HasKey("writer"));
    prefs.SetInt("round", -1);
    EXPECT_TRUE(prefs.Flush());
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
