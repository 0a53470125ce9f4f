// Planning a converter run over a folder whose icons already exist: each
// icon's file is looked up among the bitmaps, which must stay linear in
// their number.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/ConversionPlan.h"

namespace {

namespace fs = std::filesystem;

// A folder of count empty bitmaps, each with its icon, removed at the end.
class PlannedFolder {
public:
    explicit PlannedFolder(int count) : folder_(fs::temp_directory_path() / "korvanix-plan") {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "icons");
        for (int i = 0; i < count; ++i) {
            std::string name = "b";
            name += std::to_string(i);
            std::fclose(std::fopen((folder_ / name).replace_extension(".bmp").c_str(), "w"));
            std::fclose(std::fopen((folder_ / "icons" / name).replace_extension(".ico").c_str(), "w"));
            bitmaps_.push_back((folder_ / name).replace_extension(".bmp").string());
        }
    }
    ~PlannedFolder() { fs::remove_all(folder_); }

    const std::vector<std::string>& Bitmaps() const { return bitmaps_; }
    std::string Icons() const { return (folder_ / "icons").string(); }

private:
    fs::path folder_;
    std::vector<std::string> bitmaps_;
};

void PlanOverExistingIcons(benchmark::State& state) {
    const PlannedFolder folder(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(korvanix::cli::PlanConversions(folder.Bitmaps(), folder.Icons()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(PlanOverExistingIcons)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
