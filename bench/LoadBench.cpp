// Loading scaled content: generated level files of ten chapters each, read by the game's
// reader against nlohmann/json's own parse of the same bytes, and a large index.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GeneratedContent.h"
#include "core/GameDataManager.h"

namespace {

using velmora::bench::Index;
using velmora::bench::LevelFile;

// Grows one shared list on demand and keeps it for the whole process: the entry at index i is
// always LevelFile(i + 1). After a run with n = 10, a run with n = 100 generates just files 11 to
// 100. The list never shrinks, so it can hold more than n entries and callers must count to n
// themselves.
const std::vector<std::string>& Files(int n) {
    static std::vector<std::string> files;
    while (static_cast<int>(files.size()) < n) files.push_back(LevelFile(static_cast<int>(files.size()) + 1));
    return files;
}

// Adds up the first n sizes, not the whole list, which an earlier, larger run may have left
// longer. The indexing is unchecked, so n must not exceed what Files was asked for.
size_t Bytes(const std::vector<std::string>& files, int n) {
    size_t bytes = 0;
    for (int i = 0; i < n; ++i) bytes += files[static_cast<size_t>(i)].size();
    return bytes;
}

void BM_LoadLevelFiles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Fetched before the timed loop, so generating the texts is not measured.
    const auto& files = Files(n);
    for (auto _ : state)
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(velmora::GameDataManager::ParseJsonData(files[static_cast<size_t>(i)]));
    // One iteration reads all n files, so the total is the iterations times the size of one pass.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(files, n)));
}
BENCHMARK(BM_LoadLevelFiles)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The JSON reader alone on the same bytes: the floor the game's reader is compared with.
void BM_JsonParseLevelFiles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The same shared list as the game's reader gets, so the two throughputs compare like with
    // like.
    const auto& files = Files(n);
    for (auto _ : state)
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(nlohmann::json::parse(files[static_cast<size_t>(i)]));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(files, n)));
}
BENCHMARK(BM_JsonParseLevelFiles)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadIndex(benchmark::State& state) {
    // Built once outside the loop, so the timing covers the reader alone.
    const std::string text = Index(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(velmora::GameDataManager::ParseStageConfig(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadIndex)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_JsonParseIndex(benchmark::State& state) {
    const std::string text = Index(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// Keep this argument equal to the one of BM_LoadIndex, or the two results stop being comparable.
BENCHMARK(BM_JsonParseIndex)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
