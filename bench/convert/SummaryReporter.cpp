#include "SummaryReporter.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace korvanix::bench {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kMB = 1e6;

// Targets.
constexpr double kLoadToReadRatio = 0.70;
constexpr double kRunLengthOutputMBps = 300;
constexpr double kConvertEncodeMs = 5;  // for a 64-megapixel source
constexpr double kMemoryOverStorageMiB = 20;

const char* Verdict(bool met) { return met ? "ok" : "MISSED"; }

}  // namespace

SummaryReporter::SummaryReporter(std::vector<BenchBitmap> bitmaps)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), bitmaps_(std::move(bitmaps))
{
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
            continue;
        Result& result = results_[run.run_name.function_name];
        result.seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        for (const auto& [name, counter] : run.counters)
            result.counters[name] = counter.value;
    }
}

void SummaryReporter::Finalize()
{
    ConsoleReporter::Finalize();
    PrintSummary();
}

const SummaryReporter::Result* SummaryReporter::Find(const std::string& name) const
{
    const auto found = results_.find(name);
    return found == results_.end() ? nullptr : &found->second;
}

void SummaryReporter::PrintSummary() const
{
    std::printf("\nSummary (CPU time; MB = 10^6 bytes; memory above the image's pixel storage)\n");
    std::printf("%-11s %9s %9s %11s %13s %12s %12s %12s\n", "bitmap", "read MB/s", "load MB/s", "load/read",
                "conv+enc ms", "storage MiB", "load +MiB", "all +MiB");
    for (const BenchBitmap& bitmap : bitmaps_) {
        const Result* read = Find("PlainRead/" + bitmap.name);
        const Result* load = Find("Load/" + bitmap.name);
        const Result* convert = Find("ConvertEncode64/" + bitmap.name);
        if (read == nullptr || load == nullptr || convert == nullptr)
            continue;
        const double readRate = static_cast<double>(bitmap.fileBytes) / read->seconds / kMB;
        const double loadRate = static_cast<double>(bitmap.fileBytes) / load->seconds / kMB;
        const double ratio = loadRate / readRate;
        const double storage = static_cast<double>(bitmap.pixelStorage) / kMiB;
        const double loadOver = load->counters.count("peak_MiB") ? load->counters.at("peak_MiB") - storage : -1;
        const double allOver = convert->counters.count("peak_MiB") ? convert->counters.at("peak_MiB") - storage : -1;
        const double convertMs = convert->seconds * 1e3;
        std::printf("%-11s %9.0f %9.0f %5.0f%% %-5s %7.3f %-5s %12.1f %6.1f %-5s %6.1f %-5s\n",
                    bitmap.name.c_str(), readRate, loadRate, ratio * 100,
                    bitmap.runLength ? "" : Verdict(ratio >= kLoadToReadRatio), convertMs,
                    bitmap.width * bitmap.height >= 64 * 1024 * 1024 ? Verdict(convertMs < kConvertEncodeMs) : "",
                    storage, loadOver, Verdict(loadOver <= kMemoryOverStorageMiB), allOver,
                    Verdict(allOver <= kMemoryOverStorageMiB));
        if (bitmap.runLength) {
            const double output = static_cast<double>(bitmap.pixelStorage) / load->seconds / kMB;
            std::printf("%-11s RLE8 decoding: %.0f MB/s of 32-bit output (target %.0f) %s\n", bitmap.name.c_str(),
                        output, kRunLengthOutputMBps, Verdict(output >= kRunLengthOutputMBps));
        }
    }
    std::printf("Targets: load >= %.0f%% of plain read speed (uncompressed); convert+encode < %.0f ms for 64 "
                "megapixels; peak memory <= pixel storage + %.0f MiB; RLE8 >= %.0f MB/s of output.\n",
                kLoadToReadRatio * 100, kConvertEncodeMs, kMemoryOverStorageMiB, kRunLengthOutputMBps);
}

}  // namespace korvanix::bench
