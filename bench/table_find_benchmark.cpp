// The time of one lookup by path in a table of 10,000 paths: the table's
// paths_find against a std::unordered_map of the same paths, each given
// the path as a C string, every path once in a shuffled order per pass.
#include "paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The table's paths as separate strings, so that no lookup is handed the
// table's own pointer, shuffled so that no order favours either.
std::vector<std::string> shuffled_paths()
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < paths_count; ++i)
        paths.emplace_back(paths_files[i].path);
    std::shuffle(paths.begin(), paths.end(), std::mt19937(38));
    return paths;
}

void table_find(benchmark::State& state)
{
    const std::vector<std::string> paths = shuffled_paths();
    for (auto _ : state) {
        for (const std::string& path : paths)
            benchmark::DoNotOptimize(paths_find(path.c_str()));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * paths.size()));
}
BENCHMARK(table_find);

void unordered_map_find(benchmark::State& state)
{
    const std::vector<std::string> paths = shuffled_paths();
    std::unordered_map<std::string_view, const paths_entry*> map;
    for (std::size_t i = 0; i < paths_count; ++i)
        map.emplace(paths_files[i].path, &paths_files[i]);
    for (auto _ : state) {
        for (const std::string& path : paths) {
            const auto found = map.find(std::string_view(path.c_str()));
            benchmark::DoNotOptimize(found == map.end() ? nullptr : found->second);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * paths.size()));
}
BENCHMARK(unordered_map_find);

}  // namespace

BENCHMARK_MAIN();
