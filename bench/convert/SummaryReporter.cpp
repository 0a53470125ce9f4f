/*
 * Passes benchmark results on to the console as they arrive, keeps the time and counters of each,
 * and prints tables against fixed targets once all have run. Results are stored under the
 * registered name, such as "Load/rgb24-16mp", and the tables rebuild those names from a label and
 * the bitmap's name. Labels and bitmap names must therefore match the registration exactly, or
 * rows vanish from the summary.
 */
#include "bench/convert/SummaryReporter.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace korvanix::bench {
namespace {

// Memory is shown in MiB and throughput in MB; the two units differ by about 5%, so they must not
// be swapped.
constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kMB = 1e6;

// Targets.
constexpr double kLoadToReadRatio = 0.70;
constexpr double kRunLengthOutputMBps = 1000;  // decoded pixels at 4 bytes each
constexpr double kOneBitFoldMBps = 2000;       // one-bit pixel bytes folded
constexpr double kConvertEncodeMs = 5;         // for a 64-megapixel source
constexpr double kMemoryOverStorageMiB = 20;
constexpr double kSmallFileMs = 50;
constexpr double kSmallFileMiB = 32;
constexpr double kSampledMiB = 8;     // uncompressed, above the process's start
constexpr double kSampledGrowth = 2;  // 64 megapixels against 1
constexpr double kWindowLoadMs = 50;  // for any picture, however large
constexpr double kWindowLoadMiB = 32;

const char* Verdict(bool met) {
    return met ? "ok" : "MISSED";
}

}  // namespace

// Colour codes are left out when the output is not a terminal, so redirected text stays readable.
SummaryReporter::SummaryReporter(std::vector<BenchBitmap> bitmaps)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), bitmaps_(std::move(bitmaps)) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregates such as means, failed runs and runs without iterations are left out; the last
        // would divide by zero below.
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
            continue;
        Result& result = results_[run.run_name.function_name];
        // Accumulated times cover the whole run, so 2 s over 400 iterations is stored as 0.005 s.
        // A later repetition under the same name replaces the earlier figures.
        result.seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
        result.wallSeconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        for (const auto& [name, counter] : run.counters)
            result.counters[name] = counter.value;
    }
}

void SummaryReporter::Finalize() {
    // The summary comes last because its ratios need results from several benchmarks.
    ConsoleReporter::Finalize();
    PrintSummary();
}

const SummaryReporter::Result* SummaryReporter::Find(const std::string& name) const {
    const auto found = results_.find(name);
    return found == results_.end() ? nullptr : &found->second;
}

// Gives -1 when the benchmark did not run, a value no real time can have, so callers can tell a
// missing result from a fast one.
double SummaryReporter::Milliseconds(const std::string& name) const {
    const Result* result = Find(name);
    return result == nullptr ? -1 : result->seconds * 1e3;
}

// Also -1 when the benchmark ran but did not set this counter.
double SummaryReporter::Counter(const std::string& name, const std::string& counter) const {
    const Result* result = Find(name);
    return result == nullptr || !result->counters.count(counter) ? -1 : result->counters.at(counter);
}

void SummaryReporter::PrintSummary() const {
    std::printf(
        "\nSummary (CPU time; MB = 10^6 bytes; memory above the process's start, or above the image's "
        "pixel storage where marked)\n");
    std::printf("%-11s %9s %9s %11s %13s %12s %12s %12s %16s\n", "bitmap", "read MB/s", "load MB/s", "load/read",
                "conv+enc ms", "storage MiB", "load +MiB", "all +MiB", "sampled ms/MiB");
    for (const BenchBitmap& bitmap : bitmaps_) {
        const Result* read = Find("PlainRead/" + bitmap.name);
        const Result* load = Find("Load/" + bitmap.name);
        const Result* convert = Find("ConvertEncode64/" + bitmap.name);
        // Needs all three results, which leaves out small and huge bitmaps, for which no plain
        // read is registered, and those excluded by a filter.
        if (read == nullptr || load == nullptr || convert == nullptr)
            continue;
        const double readRate = static_cast<double>(bitmap.fileBytes) / read->seconds / kMB;
        const double loadRate = static_cast<double>(bitmap.fileBytes) / load->seconds / kMB;
        // Both rates use the same file size, so this equals read time over load time: 10 ms
        // against 12.5 ms gives 0.80, above the 0.70 target.
        const double ratio = loadRate / readRate;
        const double storage = static_cast<double>(bitmap.pixelStorage) / kMiB;
        // The picture itself has to be held in memory, so only what goes beyond it is judged: a
        // peak of 60 MiB for 48 MiB of pixels counts as 12.
        const double loadOver = load->counters.count("peak_MiB") ? load->counters.at("peak_MiB") - storage : -1;
        const double allOver = convert->counters.count("peak_MiB") ? convert->counters.at("peak_MiB") - storage : -1;
        const double convertMs = convert->seconds * 1e3;
        const double sampledMiB = Counter("Sampled64/" + bitmap.name, "peak_MiB");
        // A verdict is left blank where its target does not apply: load speed and sampled memory
        // for run-length files, conversion time below 64 x 1024 x 1024 pixels.
        std::printf("%-11s %9.0f %9.0f %5.0f%% %-5s %7.3f %-5s %12.1f %6.1f %-5s %6.1f %-5s %7.3f %5.1f %s\n",
                    bitmap.name.c_str(), readRate, loadRate, ratio * 100,
                    bitmap.runLength ? "" : Verdict(ratio >= kLoadToReadRatio), convertMs,
                    bitmap.width * bitmap.height >= 64 * 1024 * 1024 ? Verdict(convertMs < kConvertEncodeMs) : "",
                    storage, loadOver, Verdict(loadOver <= kMemoryOverStorageMiB), allOver,
                    Verdict(allOver <= kMemoryOverStorageMiB), Milliseconds("Sampled64/" + bitmap.name), sampledMiB,
                    bitmap.runLength ? "" : Verdict(sampledMiB < kSampledMiB));
        if (bitmap.runLength) {
            // The rate is taken over decoded pixels rather than file bytes, since the compressed
            // size says little about the work: 64 MB of output in 50 ms is 1280 MB/s.
            const double output = static_cast<double>(bitmap.pixelStorage) / load->seconds / kMB;
            std::printf("%-11s run-length decoding in the window: %.0f MB/s of 32-bit output (target %.0f) %s\n",
                        bitmap.name.c_str(), output, kRunLengthOutputMBps, Verdict(output >= kRunLengthOutputMBps));
        }
        if (bitmap.bitCount == 1) {
            // The time is turned back from milliseconds into seconds: 8 MB of pixel bytes in 4 ms
            // makes 2000 MB/s, which just meets the target.
            const double folded =
                static_cast<double>(bitmap.pixelStorage) / (Milliseconds("Convert64/" + bitmap.name) / 1e3) / kMB;
            std::printf("%-11s one-bit folding: %.0f MB/s of pixel bytes (target %.0f) %s\n", bitmap.name.c_str(),
                        folded, kOneBitFoldMBps, Verdict(folded >= kOneBitFoldMBps));
        }
    }
    // Checks that sampling time hardly depends on picture size: 2 ms at 1 megapixel and 3 ms at 64
    // give 1.50, within the limit of 2.
    for (const char* kind : {"pal8", "rgb24", "rgb32"}) {
        const double one = Milliseconds(std::string("Sampled64/") + kind + "-1mp");
        const double sixtyFour = Milliseconds(std::string("Sampled64/") + kind + "-64mp");
        // Both times must be positive, which rules out the -1 of a missing result and a division
        // by zero.
        if (one > 0 && sixtyFour > 0)
            std::printf("%-11s sampled conversion, 64 megapixels against 1: %.2f times the time (target <= %.0f) %s\n",
                        kind, sixtyFour / one, kSampledGrowth, Verdict(sixtyFour / one <= kSampledGrowth));
    }

    std::printf("\nThe window's load (four icon sizes and the source view at scale 2)\n");
    std::printf("%-16s %12s %10s %10s %10s\n", "bitmap", "file MB", "ms", "wall ms", "+MiB");
    for (const BenchBitmap& bitmap : bitmaps_) {
        const Result* load = Find("WindowLoad/" + bitmap.name);
        // Small files have a table of their own below; huge ones do appear here.
        if (load == nullptr || bitmap.small)
            continue;
        const double ms = load->seconds * 1e3;
        const double wallMs = load->wallSeconds * 1e3;
        const double peak = Counter("WindowLoad/" + bitmap.name, "peak_MiB");
        // The verdict uses CPU time and memory; wall time is printed for comparison only.
        std::printf("%-16s %12.1f %10.3f %10.3f %10.1f %s\n", bitmap.name.c_str(),
                    static_cast<double>(bitmap.fileBytes) / kMB, ms, wallMs, peak,
                    Verdict(ms < kWindowLoadMs && peak < kWindowLoadMiB));
    }

    std::printf("\nSmall files that claim large pictures (whole: load, convert, encode by the whole reader)\n");
    std::printf("%-16s %8s %10s %10s %12s %12s %10s %10s\n", "bitmap", "bytes", "whole ms", "whole +MiB", "sampled ms",
                "sampled +MiB", "window ms", "window +MiB");
    for (const BenchBitmap& bitmap : bitmaps_) {
        if (!bitmap.small)
            continue;
        const double wholeMs = Milliseconds("Whole64/" + bitmap.name);
        const double wholeMiB = Counter("Whole64/" + bitmap.name, "peak_MiB");
        const double sampledMs = Milliseconds("Sampled64/" + bitmap.name);
        const double sampledMiB = Counter("Sampled64/" + bitmap.name, "peak_MiB");
        const double windowMs = Milliseconds("WindowLoad/" + bitmap.name);
        const double windowMiB = Counter("WindowLoad/" + bitmap.name, "peak_MiB");
        // The row is dropped only when none of the three ran; otherwise a missing figure is
        // printed as -1.
        if (wholeMs < 0 && sampledMs < 0 && windowMs < 0)
            continue;
        // One verdict covers all six figures, so a single one at or over its limit marks the whole
        // row.
        const bool met = wholeMs < kSmallFileMs && sampledMs < kSmallFileMs && wholeMiB < kSmallFileMiB &&
                         sampledMiB < kSmallFileMiB && windowMs < kSmallFileMs && windowMiB < kSmallFileMiB;
        std::printf("%-16s %8llu %10.3f %10.1f %12.3f %12.1f %10.3f %10.1f %s\n", bitmap.name.c_str(),
                    static_cast<unsigned long long>(bitmap.fileBytes), wholeMs, wholeMiB, sampledMs, sampledMiB,
                    windowMs, windowMiB, Verdict(met));
    }
    // The limits are printed from the same constants the verdicts use, so changing a target
    // changes this text too.
    std::printf(
        "Targets: load >= %.0f%% of plain read speed (uncompressed); convert+encode < %.0f ms for 64 "
        "megapixels; peak memory <= pixel storage + %.0f MiB; run-length decoding >= %.0f MB/s of output; "
        "one-bit folding >= %.0f MB/s; sampled conversion < %.0f MiB for uncompressed pictures and at most "
        "%.0f times as long at 64 megapixels as at 1; small files < %.0f ms and < %.0f MiB; the window's load "
        "< %.0f ms and < %.0f MiB.\n",
        kLoadToReadRatio * 100, kConvertEncodeMs, kMemoryOverStorageMiB, kRunLengthOutputMBps, kOneBitFoldMBps,
        kSampledMiB, kSampledGrowth, kSmallFileMs, kSmallFileMiB, kWindowLoadMs, kWindowLoadMiB);
}

}  // namespace korvanix::bench
