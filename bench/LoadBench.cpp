// Loading scaled content: generated level files of ten chapters each, read by the game's
// reader against nlohmann/json's own parse of the same bytes, and a large index.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameDataManager.h"

namespace {

// One level file of ten chapters of four sections, with texts of a real file's length.
std::string LevelFile(int file) {
    nlohmann::json doc = {{"stage", nlohmann::json::array()}};
    for (int c = 1; c <= 10; ++c) {
        nlohmann::json chapter = {{"stageId", c},
                                  {"stageName", "Chapter " + std::to_string(file) + "." + std::to_string(c)},
                                  {"illust", "Gen" + std::to_string(c) + ".png"},
                                  {"section", nlohmann::json::array()}};
        for (int s = 1; s <= 4; ++s)
            chapter["section"].push_back({{"sectionId", s},
                                          {"sectionName", "Section " + std::to_string(s)},
                                          {"question", std::string(120, 'q')},
                                          {"answer", std::string(160, 'a')},
                                          {"hint", std::string(60, 'h')},
                                          {"answer_x", -40 + s},
                                          {"answer_y", 55 + c},
                                          {"answer_w", 480},
                                          {"answer_h", 360},
                                          {"answer_image", "Gen_" + std::to_string(c) + "_" + std::to_string(s)}});
        doc["stage"].push_back(chapter);
    }
    return doc.dump(2);
}

std::string Index(int entries) {
    nlohmann::json doc = {{"stageNum", entries}, {"stage", nlohmann::json::array()}};
    for (int i = 1; i <= entries; ++i) {
        const std::string path = "Json/Stage/Gen" + std::to_string(i);
        doc["stage"].push_back({{"stageId", i},
                                {"CnStagePath", path},
                                {"EnStagePath", path + "_en"},
                                {"RuStagePath", path + "_en"},
                                {"sectionNum", 10}});
    }
    return doc.dump(2);
}

const std::vector<std::string>& Files(int n) {
    static std::vector<std::string> files;
    while (static_cast<int>(files.size()) < n) files.push_back(LevelFile(static_cast<int>(files.size()) + 1));
    return files;
}

size_t Bytes(const std::vector<std::string>& files, int n) {
    size_t bytes = 0;
    for (int i = 0; i < n; ++i) bytes += files[static_cast<size_t>(i)].size();
    return bytes;
}

void BM_LoadLevelFiles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto& files = Files(n);
    for (auto _ : state)
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(velmora::GameDataManager::ParseJsonData(files[static_cast<size_t>(i)]));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(files, n)));
}
BENCHMARK(BM_LoadLevelFiles)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The JSON reader alone on the same bytes: the floor the game's reader is compared with.
void BM_JsonParseLevelFiles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto& files = Files(n);
    for (auto _ : state)
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(nlohmann::json::parse(files[static_cast<size_t>(i)]));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(files, n)));
}
BENCHMARK(BM_JsonParseLevelFiles)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadIndex(benchmark::State& state) {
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
BENCHMARK(BM_JsonParseIndex)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
