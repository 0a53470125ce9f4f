// Loading, converting and encoding large bitmaps from the page cache.
//
//   bench_convert [--benchmark_filter=REGEX ...]   runs the benchmarks
//   bench_convert --write-files DIR                 only writes the bitmaps
//
// For each large bitmap: one plain read of the file into a fresh buffer (the
// baseline), the same into a buffer kept between reads, TBitmap::LoadFromFile
// (the whole reader), CreateIconFromBitmap at 64 x 64, EncodeIconFile, the two
// together, the converter's sampled reading to an encoded icon, and the
// window's load (its picture read for the four icon sizes and the source
// view's drawing at scale 2). For the huge bitmaps only the last two. For each
// small file that claims a large picture: the whole reader's way (load,
// convert, encode), the converter's and the window's load.
// Peak memory comes from a separate process per case (peak_MiB counters).
// Rates and the summary use the thread's CPU time (system time included), which
// stays fair on a machine shared with other work; the wall time is printed too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/convert/BenchBitmaps.h"
#include "bench/convert/PeakMemory.h"
#include "bench/convert/PlainRead.h"
#include "bench/convert/SummaryReporter.h"
#include "bench/convert/WindowLoad.h"
#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/SampledConversion.h"
#include "convert/image/Bitmap.h"

namespace korvanix::bench {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kIconSide = 64;

// A folder of our own under the temporary directory, removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvanix-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Measured once per case, however often the benchmark function is called.
double PeakMiB(const std::string& operation, const BenchBitmap& bitmap) {
    static std::map<std::string, PeakMemory> measured;
    const std::string key = operation + "/" + bitmap.name;
    auto found = measured.find(key);
    if (found == measured.end())
        found = measured.emplace(key, MeasurePeakMemory(operation, bitmap.path)).first;
    return found->second.growthMiB;
}

void SetMemoryCounters(benchmark::State& state, const std::string& operation, const BenchBitmap& bitmap) {
    const double peak = PeakMiB(operation, bitmap);
    state.counters["peak_MiB"] = peak;
    state.counters["over_storage_MiB"] = peak - static_cast<double>(bitmap.pixelStorage) / kMiB;
}

void PlainRead(benchmark::State& state, const BenchBitmap& bitmap) {
    for (auto _ : state) {
        FileBytes bytes = ReadWholeFile(bitmap.path);
        benchmark::DoNotOptimize(bytes.data.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bitmap.fileBytes));
    state.counters["peak_MiB"] = PeakMiB("read", bitmap);
}

void PlainReadReused(benchmark::State& state, const BenchBitmap& bitmap) {
    FileBytes buffer = ReadWholeFile(bitmap.path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFileInto(bitmap.path, buffer.data.get(), buffer.size));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bitmap.fileBytes));
}

void Load(benchmark::State& state, const BenchBitmap& bitmap) {
    for (auto _ : state) {
        TBitmap image;
        image.LoadFromFile(bitmap.path.string());
        benchmark::DoNotOptimize(image.Width());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bitmap.fileBytes));
    if (bitmap.runLength) {
        state.counters["output_bytes_per_second"] =
            benchmark::Counter(static_cast<double>(bitmap.pixelStorage), benchmark::Counter::kIsIterationInvariantRate,
                               benchmark::Counter::OneK::kIs1024);
    }
    SetMemoryCounters(state, "load", bitmap);
}

TBitmap Loaded(const BenchBitmap& bitmap) {
    TBitmap image;
    image.LoadFromFile(bitmap.path.string());
    return image;
}

void Convert(benchmark::State& state, const BenchBitmap& bitmap) {
    TBitmap source = Loaded(bitmap);
    for (auto _ : state) {
        TIcon icon = CreateIconFromBitmap(source, kIconSide, kIconSide);
        benchmark::DoNotOptimize(icon.Image().get());
    }
}

// A new icon per iteration (the bytes are cached with an icon); the
// conversion that makes it is not timed.
void Encode(benchmark::State& state, const BenchBitmap& bitmap) {
    TBitmap source = Loaded(bitmap);
    for (auto _ : state) {
        state.PauseTiming();
        TIcon icon = CreateIconFromBitmap(source, kIconSide, kIconSide);
        state.ResumeTiming();
        benchmark::DoNotOptimize(EncodeIconFile(icon).data());
    }
}

void ConvertEncode(benchmark::State& state, const BenchBitmap& bitmap) {
    TBitmap source = Loaded(bitmap);
    for (auto _ : state) {
        TIcon icon = CreateIconFromBitmap(source, kIconSide, kIconSide);
        benchmark::DoNotOptimize(EncodeIconFile(icon).data());
    }
    SetMemoryCounters(state, "convert", bitmap);
}

void Sampled(benchmark::State& state, const BenchBitmap& bitmap) {
    for (auto _ : state) {
        TIcon icon = CreateIconFromBitmapFile(bitmap.path.string(), kIconSide, kIconSide);
        benchmark::DoNotOptimize(EncodeIconFile(icon).data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bitmap.fileBytes));
    state.counters["peak_MiB"] = PeakMiB("sampled", bitmap);
}

// The window's load of its source view.
void WindowLoad(benchmark::State& state, const BenchBitmap& bitmap) {
    for (auto _ : state) {
        const SampledPicture picture = ReadWindowPicture(bitmap.path);
        benchmark::DoNotOptimize(picture.DrawnWidth());
    }
    state.counters["peak_MiB"] = PeakMiB("window", bitmap);
}

// The whole reader's way from a file to an icon file's bytes.
void Whole(benchmark::State& state, const BenchBitmap& bitmap) {
    for (auto _ : state) {
        TBitmap source = Loaded(bitmap);
        TIcon icon = CreateIconFromBitmap(source, kIconSide, kIconSide);
        benchmark::DoNotOptimize(EncodeIconFile(icon).data());
    }
    state.counters["peak_MiB"] = PeakMiB("convert", bitmap);
}

void RegisterBenchmarks(const std::vector<BenchBitmap>& bitmaps) {
    using Measure = void (*)(benchmark::State&, const BenchBitmap&);
    const std::vector<std::pair<const char*, Measure>> large = {
        {"PlainRead", PlainRead}, {"PlainReadReused", PlainReadReused},
        {"Load", Load},           {"Convert64", Convert},
        {"Encode64", Encode},     {"ConvertEncode64", ConvertEncode},
        {"Sampled64", Sampled},   {"WindowLoad", WindowLoad},
    };
    const std::vector<std::pair<const char*, Measure>> small = {
        {"Whole64", Whole}, {"Sampled64", Sampled}, {"WindowLoad", WindowLoad}};
    const std::vector<std::pair<const char*, Measure>> huge = {{"Sampled64", Sampled}, {"WindowLoad", WindowLoad}};
    for (const BenchBitmap& bitmap : bitmaps) {
        for (const auto& [label, measure] : bitmap.small ? small : bitmap.huge ? huge : large) {
            benchmark::RegisterBenchmark(
                (std::string(label) + "/" + bitmap.name).c_str(),
                [measure = measure, bitmap](benchmark::State& state) { measure(state, bitmap); })
                ->Unit(std::string(label).find("Read") != std::string::npos || std::string(label) == "Load" ||
                               std::string(label) == "WindowLoad" || bitmap.small || bitmap.huge
                           ? benchmark::kMillisecond
                           : benchmark::kMicrosecond);
        }
    }
}

int WriteFilesOnly(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const BenchBitmap& bitmap : WriteBenchBitmaps(folder))
        std::printf("%s %s\n", bitmap.name.c_str(), bitmap.path.c_str());
    return 0;
}

}  // namespace
}  // namespace korvanix::bench

int main(int argc, char** argv) {
    using namespace korvanix::bench;
    int status = 0;
    if (RunPeakMemoryChild(argc, argv, &status))
        return status;
    if (argc == 3 && std::strcmp(argv[1], "--write-files") == 0)
        return WriteFilesOnly(argv[2]);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    const ScratchFolder folder;
    std::printf("Writing the bitmaps into %s\n", folder.Path().c_str());
    const std::vector<BenchBitmap> bitmaps = WriteBenchBitmaps(folder.Path());
    WarmPageCache(bitmaps);
    RegisterBenchmarks(bitmaps);
    SummaryReporter reporter(bitmaps);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
