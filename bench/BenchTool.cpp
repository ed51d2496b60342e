// What bench/run.sh needs beyond the benchmarks themselves:
//   bench_tool pack DIR FILES [ENTRIES]   a level pack of FILES generated level files, listed
//                                         by an index of ENTRIES entries (default FILES)
//   bench_tool smallpack DIR FILES        a level pack of FILES small level files (5.8 KB, five
//                                         chapters each) and their index
//   bench_tool jsonread DIR               reads and parses every .json file below DIR with the
//                                         JSON reader alone: the floor for loading a pack
//   bench_tool playthrough ASSETS         a script that plays the built-in game to its end
//   bench_tool peak RUNS SCRIPT -- CMD... runs CMD RUNS times with SCRIPT on its standard input
//                                         and prints the median wall time and the largest peak
//                                         resident memory; "{data}" in CMD becomes a new
//                                         empty folder each run
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "GeneratedContent.h"
#include "check/Playthrough.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
    std::cerr << "usage: bench_tool pack DIR FILES [ENTRIES]\n"
                 "       bench_tool smallpack DIR FILES\n"
                 "       bench_tool jsonread DIR\n"
                 "       bench_tool playthrough ASSETS\n"
                 "       bench_tool peak RUNS SCRIPT -- CMD [ARGS...]\n";
    return 2;
}

bool Write(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

int Pack(const fs::path& dir, int files, int entries, bool small = false) {
    if (files < 0 || entries < files) return Usage();
    if (!Write(dir / "Json/StageNum/StageConfig.json", velmora::bench::Index(entries))) return 1;
    for (int i = 1; i <= files; ++i)
        if (!Write(dir / ("Json/Stage/Gen" + std::to_string(i) + ".json"),
                   small ? velmora::bench::SmallLevelFile(i) : velmora::bench::LevelFile(i)))
            return 1;
    return 0;
}

int JsonRead(const fs::path& dir) {
    const auto started = std::chrono::steady_clock::now();
    size_t files = 0, bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (nlohmann::json::parse(text).is_discarded()) return 1;
        ++files;
        bytes += text.size();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::cout << nlohmann::json{{"files", files}, {"mb", bytes / 1e6}, {"ms", ms}} << '\n';
    return 0;
}

int Playthrough(const fs::path& assets) {
    try {
        std::cout << velmora::check::PlaythroughScript(assets).script << "prefs\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "bench_tool playthrough: " << e.what() << '\n';
        return 1;
    }
}

int Peak(int runs, const fs::path& script, std::vector<std::string> command) {
    if (runs < 1 || command.empty()) return Usage();
    std::vector<double> ms;
    long peakKb = 0;
    for (int run = 0; run < runs; ++run) {
        const testing_support::TempDir data;
        std::vector<std::string> args = command;
        for (std::string& a : args)
            if (a == "{data}") a = data.path().string();
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const auto started = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            int in = open(script.c_str(), O_RDONLY), null = open("/dev/null", O_WRONLY);
            if (in < 0 || null < 0) _exit(127);
            dup2(in, 0);
            dup2(null, 1);
            dup2(null, 2);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 1;
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << "bench_tool peak: " << command[0] << " failed (status " << status << ")\n";
            return 1;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    std::sort(ms.begin(), ms.end());
    std::cout << nlohmann::json{{"runs", runs}, {"median_ms", ms[ms.size() / 2]}, {"peak_rss_mb", peakKb / 1024.0}}
              << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    try {
        if (a.size() >= 3 && a.size() <= 4 && a[0] == "pack")
            return Pack(a[1], std::stoi(a[2]), a.size() > 3 ? std::stoi(a[3]) : std::stoi(a[2]));
        if (a.size() == 3 && a[0] == "smallpack") return Pack(a[1], std::stoi(a[2]), std::stoi(a[2]), true);
        if (a.size() == 2 && a[0] == "jsonread") return JsonRead(a[1]);
        if (a.size() == 2 && a[0] == "playthrough") return Playthrough(a[1]);
        if (a.size() >= 5 && a[0] == "peak" && a[3] == "--")
            return Peak(std::stoi(a[1]), a[2], std::vector<std::string>(a.begin() + 4, a.end()));
    } catch (const std::exception&) {
        // a number that is not one
    }
    return Usage();
}
